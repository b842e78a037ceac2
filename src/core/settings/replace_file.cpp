/*
 * Implements ReplaceFile and WriteWholeFile with POSIX calls and std::filesystem. The constructor
 * picks a temporary name beside the target and clears any leftover of that name. The caller writes
 * the temporary file, then Commit syncs it, copies the old target's permissions, renames it over
 * the target and syncs the folder. A failure before the rename removes the temporary file and
 * rethrows, and the destructor removes it when Commit never finished. WriteWholeFile runs this
 * sequence and turns std::system_error into false plus a message.
 */
#include "settings/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

namespace zarvo::settings {

namespace fs = std::filesystem;

namespace {

// The function-local static holds the test hook. It is empty by default, so Commit skips it.
std::function<bool(const std::string&)>& InjectedFailure() {
  static std::function<bool(const std::string&)> fails;
  return fails;
}

[[noreturn]] void ThrowErrno(const std::string& what, int error) {
  throw std::system_error(error, std::generic_category(), what);
}

/// fsync of a file or folder by its path.
void Sync(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) ThrowErrno(path, errno);
  const int rc = ::fsync(fd);
  // errno is saved before close, which may overwrite it.
  const int error = errno;
  ::close(fd);
  // A folder that cannot be synced (some file systems refuse) leaves the rename in place.
  if (rc != 0 && !folder) ThrowErrno(path, error);
}

void RemoveWithJournals(const std::string& path) {
  std::error_code ec;
  // Errors are ignored, since missing files are the usual case. The empty suffix removes the file
  // itself, after its journals.
  for (const char* suffix : {"-journal", "-wal", "-shm", ""}) fs::remove(path + suffix, ec);
}

}  // namespace

ReplaceFile::ReplaceFile(const std::string& target) : m_target(target) {
  static std::atomic<unsigned> counter{0};
  const fs::path path(target);
  // The pid keeps processes apart and the counter keeps objects within one process apart. For
  // example, target "dir/opts.db" in process 4321 with counter 0 gives "dir/.opts.part4321-0.db".
  const std::string stem = "." + path.stem().string() + ".part" + std::to_string(::getpid()) +
                           "-" + std::to_string(counter++);
  m_temp = (path.parent_path() / (stem + path.extension().string())).string();
  RemoveWithJournals(m_temp);
}

ReplaceFile::~ReplaceFile() {
  if (!m_done) Discard();
}

void ReplaceFile::Commit() {
  try {
    if (InjectedFailure() && InjectedFailure()(m_target)) {
      ThrowErrno(m_temp, ENOSPC);
    }
    Sync(m_temp, false);
    std::error_code ec;
    // A replaced file keeps its permissions.
    const fs::file_status old = fs::status(m_target, ec);
    // Permissions are copied only from an existing regular target. Otherwise the temporary keeps
    // the mode it was created with.
    if (!ec && fs::is_regular_file(old)) fs::permissions(m_temp, old.permissions(), ec);
    fs::rename(m_temp, m_target, ec);
    if (ec) throw std::system_error(ec, m_target);
    // Set as soon as the rename succeeds, so that a failing folder sync afterwards does not call
    // Discard on content that is now the target.
    m_done = true;
    // The rename itself lasts once the folder is on disk.
    const fs::path folder = fs::path(m_target).parent_path();
    // A target with no folder part lives in the current folder.
    Sync(folder.empty() ? std::string(".") : folder.string(), true);
  } catch (...) {
    if (!m_done) Discard();
    throw;
  }
}

void ReplaceFile::Discard() {
  RemoveWithJournals(m_temp);
  m_done = true;
}

bool WriteWholeFile(const std::string& path, std::string_view text, std::string* reason) {
  try {
    ReplaceFile file(path);
    const int fd =
        ::open(file.TempPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) ThrowErrno(file.TempPath(), errno);
    size_t written = 0;
    while (written < text.size()) {
      const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
      // A write interrupted by a signal is retried. Partial writes advance `written` and loop.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const int error = errno;
        ::close(fd);
        ThrowErrno(file.TempPath(), error);
      }
      written += static_cast<size_t>(n);
    }
    // close can report a delayed write error, so its result counts.
    if (::close(fd) != 0) ThrowErrno(file.TempPath(), errno);
    file.Commit();
    return true;
  } catch (const std::system_error& e) {
    // Only the error's message is reported, not the path carried by what().
    if (reason) *reason = e.code().message();
    return false;
  }
}

void SetReplaceFailureForTests(std::function<bool(const std::string& target)> fails) {
  InjectedFailure() = std::move(fails);
}

}  // namespace zarvo::settings

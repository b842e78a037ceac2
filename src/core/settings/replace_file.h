#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zarvo::settings {

/// Replaces or creates a file only once its new content is complete. The content goes to a
/// temporary file in the target's folder (so that the final rename stays on one file system);
/// Commit() flushes it to disk, renames it over the target and syncs the folder. Until then,
/// and whenever something fails, the target stays as it was; a temporary file that was not
/// committed is removed (with journals a database engine may have left beside it) when the
/// object goes.
class ReplaceFile {
 public:
  explicit ReplaceFile(const std::string& target);
  ~ReplaceFile();
  ReplaceFile(const ReplaceFile&) = delete;
  ReplaceFile& operator=(const ReplaceFile&) = delete;

  const std::string& Target() const { return m_target; }
  /// Where the new content is written: a free name beside the target with its extension.
  const std::string& TempPath() const { return m_temp; }
  /// Syncs the temporary file and renames it over the target. Throws std::system_error with
  /// the reason when that fails; the temporary file is removed then.
  void Commit();
  /// Removes the temporary file; the target is not touched.
  void Discard();

 private:
  std::string m_target;
  std::string m_temp;
  bool m_done = false;
};

/// Writes text as the whole new content of path through a ReplaceFile; false, with the
/// reason in *reason when given, when the file could not be written.
bool WriteWholeFile(const std::string& path, std::string_view text, std::string* reason = nullptr);

/// For tests: while set, ReplaceFile::Commit fails as a full disk would for every target
/// for which `fails` answers true. An empty function ends it.
void SetReplaceFailureForTests(std::function<bool(const std::string& target)> fails);

}  // namespace zarvo::settings

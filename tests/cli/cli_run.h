#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace zarvo::cli::testing {

/// The lines of a text.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// A test with a temporary folder of its own for the files the commands read and write.
class CliFolderTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return m_folder.Path(name); }
  /// The path quoted for the shell.
  std::string Quoted(const std::string& name) const { return "'" + Path(name) + "'"; }

  support::TempFolder m_folder{"zarvo-cli"};
  const std::filesystem::path& m_dir = m_folder.Dir();
};

/// A temporary folder holding the analysis fixture as "v.pbn" (deals with contracts, results
/// and names); skipped without the solver library.
class AnalysisFixtureTest : public CliFolderTest {
 protected:
  void SetUp() override {
    const std::filesystem::path bin(ZARVO_BIN_DIR);
    if (!std::filesystem::exists(bin / "libzarvo.so")) GTEST_SKIP() << "no libzarvo.so";
    std::filesystem::copy_file(std::filesystem::path(ZARVO_FIXTURES_DIR) / "analysis" /
                                   "verdicts.pbn",
                               m_dir / "v.pbn");
  }
};

struct CliResult {
  int exitCode = -1;
  std::string out;  ///< standard output only
  std::string err;  ///< standard error, when asked for
};

/// Runs the built zarvo-cli with an argument text already quoted for the shell; with
/// errorFile, standard error goes to that file and is read into `err`.
inline CliResult RunCli(const std::string& args, const std::string& errorFile = {}) {
  CliResult result;
  const std::string command = std::string(ZARVO_BIN_DIR) + "/zarvo-cli " + args + " 2>" +
                              (errorFile.empty() ? std::string("/dev/null") : "'" + errorFile + "'");
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!errorFile.empty()) {
    std::ifstream err(errorFile, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
  }
  return result;
}

/// The value of the line "name: value" in the output; "<missing>" when there is none.
inline std::string Line(const std::string& out, const std::string& name) {
  const std::string key = name + ": ";
  std::size_t pos = 0;
  while (pos < out.size()) {
    const std::size_t end = out.find('\n', pos);
    const std::string line =
        out.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return "<missing>";
}

}  // namespace zarvo::cli::testing

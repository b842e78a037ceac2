#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "settings/environment.h"

namespace zarvo::settings::testing {

/// A temporary folder standing in for the user's home, removed afterwards. The
/// environment points the data and documents folders into it (ZARVO_DATA_DIR,
/// ZARVO_DOCUMENTS_DIR), so nothing of the real user is touched.
class TempHome {
 public:
  TempHome() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zarvo-settings-XXXXXX").string();
    root = mkdtemp(pattern.data());
    vars = {{"HOME", (root / "home").string()},
            {"ZARVO_DATA_DIR", (root / "data").string()},
            {"ZARVO_DOCUMENTS_DIR", (root / "docs").string()}};
    std::filesystem::create_directories(root / "home");
  }
  ~TempHome() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  EnvLookup Env() const { return TableEnvironment(vars); }
  std::filesystem::path Data() const { return root / "data"; }
  std::filesystem::path OptionsFile() const { return Data() / "Zarvo12 Options.INI"; }

  /// Creates a file (and its folder) with the given text.
  std::filesystem::path MakeFile(const std::filesystem::path& relative,
                                 const std::string& text = "x") const {
    const auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
  }

  std::string ReadOptionsFile() const {
    std::ifstream in(OptionsFile());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path root;
  std::map<std::string, std::string> vars;
};

}  // namespace zarvo::settings::testing

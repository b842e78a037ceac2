#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace zarvo::support {

/// A fresh folder under the system's temporary folder, removed with all it holds when the
/// object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "zarvo") {
    std::random_device rd;
    m_dir = std::filesystem::temp_directory_path() /
            (prefix + "-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(m_dir);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Dir() const { return m_dir; }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

 private:
  std::filesystem::path m_dir;
};

}  // namespace zarvo::support

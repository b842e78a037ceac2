#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo::settings {

/// A small INI text: sections of "key=value" lines in the order they were written.
/// Section and key names are matched without regard to ASCII case, as the options file
/// has always been read that way (old files spell some keys differently). Values are
/// kept exactly as written; typed readers trim them themselves.
class IniFile {
 public:
  /// Replaces the contents with the parsed text. Lines before any section, comment
  /// lines (";" or "#") and lines without "=" are ignored; of repeated keys the first
  /// counts.
  void Parse(std::string_view text);
  /// The whole contents as INI text, sections separated by an empty line.
  std::string Text() const;

  /// Reads a file into the contents; false (and empty contents) when it cannot be read.
  bool LoadFile(const std::filesystem::path& path);
  /// Writes the contents to a file through a temporary file beside it, so that a
  /// failed write never leaves a half-written or empty file in its place.
  bool SaveFile(const std::filesystem::path& path) const;

  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  bool HasKey(std::string_view section, std::string_view key) const {
    return Read(section, key).has_value();
  }
  /// Sets a value, adding the section and the key when missing. Line breaks in the value
  /// become blanks: a value must never be able to start a line of its own.
  void Write(std::string_view section, std::string_view key, std::string_view value);
  void Clear() { m_sections.clear(); }

  std::vector<std::string> SectionNames() const;

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* FindSection(std::string_view name) const;

  std::vector<Section> m_sections;
};

/// True when both texts are equal ignoring ASCII case.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace zarvo::settings

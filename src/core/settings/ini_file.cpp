/*
 * Keeps an INI text as an ordered list of sections, each an ordered list of key/value entries, and
 * converts between that list and text. Parse and LoadFile replace the whole contents. Read and
 * Write find sections and keys by linear search with EqualsNoCase. Text and SaveFile write the
 * list back in stored order.
 */
#include "settings/ini_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "settings/replace_file.h"

namespace zarvo::settings {

namespace {

// Only blanks and tabs are trimmed; an all-blank text gives an empty view.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::string WithoutLineBreaks(std::string_view value) {
  std::string out(value);
  // Each CR or LF becomes one blank, so a CRLF pair inside a value turns into two blanks.
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return out;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // ASCII-only folding: bytes outside A-Z, including those of UTF-8 characters, must match
    // exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

void IniFile::Parse(std::string_view text) {
  m_sections.clear();
  // A leading UTF-8 byte order mark is dropped before the first line is read.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Section* current = nullptr;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Lines may end in CRLF; the CR is removed before trimming.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    if (trimmed.front() == '[' && trimmed.back() == ']') {
      const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
      auto it = std::find_if(m_sections.begin(), m_sections.end(),
                             [&](const Section& s) { return EqualsNoCase(s.name, name); });
      if (it == m_sections.end()) {
        m_sections.push_back({std::string(name), {}});
        // current is set after push_back, so a reallocation of m_sections cannot leave it pointing
        // at freed storage.
        current = &m_sections.back();
      } else {
        current = &*it;
      }
      continue;
    }
    const auto eq = line.find('=');
    if (current == nullptr || eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    if (key.empty()) continue;
    const bool known = std::any_of(current->entries.begin(), current->entries.end(),
                                   [&](const Entry& e) { return EqualsNoCase(e.key, key); });
    // The value is everything after the first '=', untrimmed, so "Key = 5" stores " 5".
    if (!known) current->entries.push_back({std::string(key), std::string(line.substr(eq + 1))});
  }
}

std::string IniFile::Text() const {
  std::string out;
  for (const auto& section : m_sections) {
    // A blank line goes before every section but the first; a section without entries is still
    // written as its header.
    if (!out.empty()) out += "\n";
    out += "[" + section.name + "]\n";
    for (const auto& entry : section.entries) out += entry.key + "=" + entry.value + "\n";
  }
  return out;
}

bool IniFile::LoadFile(const std::filesystem::path& path) {
  m_sections.clear();
  // Binary mode keeps the bytes unchanged; Parse itself strips the CRs.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  Parse(buffer.str());
  return true;
}

bool IniFile::SaveFile(const std::filesystem::path& path) const {
  return WriteWholeFile(path.string(), Text());
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  auto it = std::find_if(m_sections.begin(), m_sections.end(),
                         [&](const Section& s) { return EqualsNoCase(s.name, name); });
  return it == m_sections.end() ? nullptr : &*it;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return std::nullopt;
  for (const auto& entry : s->entries) {
    if (EqualsNoCase(entry.key, key)) return entry.value;
  }
  return std::nullopt;
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  auto it = std::find_if(m_sections.begin(), m_sections.end(),
                         [&](const Section& s) { return EqualsNoCase(s.name, section); });
  // A new section takes the caller's spelling; an existing one keeps its stored name, and a
  // matching key keeps its stored spelling too, so writing "askfileext" updates "AskFileExt".
  if (it == m_sections.end()) {
    m_sections.push_back({WithoutLineBreaks(section), {}});
    it = std::prev(m_sections.end());
  }
  for (auto& entry : it->entries) {
    if (EqualsNoCase(entry.key, key)) {
      entry.value = WithoutLineBreaks(value);
      return;
    }
  }
  it->entries.push_back({WithoutLineBreaks(key), WithoutLineBreaks(value)});
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& s : m_sections) names.push_back(s.name);
  return names;
}

}  // namespace zarvo::settings

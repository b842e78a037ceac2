#pragma once

// ASCII text helpers shared by the model, the readers, the database and the record. Case folding touches
// only 'A'..'Z' / 'a'..'z', whatever the locale, the way the database's NOCASE compares names;
// bytes of other encodings pass unchanged.

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo::model {

inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

inline std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}
inline std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}
inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

/// Blanks and control characters (every byte up to ' ').
inline bool IsSpaceOrControl(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

/// The text without leading and trailing blanks and control characters.
inline std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && IsSpaceOrControl(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpaceOrControl(text.back())) text.remove_suffix(1);
  return text;
}
inline std::string Trim(std::string_view text) {
  return std::string(TrimmedView(text));
}
/// The text without leading and trailing blanks and tabs only (line breaks stay).
inline std::string TrimBlanks(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return std::string(text.substr(start, end - start + 1));
}

/// The pieces between the separators; one empty piece for an empty text.
inline std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(separator, start);
    parts.emplace_back(text.substr(start, pos == std::string_view::npos ? pos : pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return parts;
}

/// Reads the whole text, blanks around it allowed, as a finite number ("420", "-3.5",
/// " 62.1"); false for anything else.
inline bool ReadNumber(std::string_view text, double& value) {
  std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  value = std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size() && std::isfinite(value);
}
/// ReadNumber rounded to an int; def for no number or one beyond +-1e9.
inline int ReadInt(std::string_view text, int def) {
  double value = 0;
  if (!ReadNumber(text, value) || std::fabs(value) > 1e9) return def;
  return static_cast<int>(std::lround(value));
}

}  // namespace zarvo::model

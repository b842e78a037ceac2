/*
 * Turns the bytes of an outside text file into UTF-8 lines. ReadTextFileLines reads the file whole
 * in binary mode. DecodeText drops a leading byte-order mark and keeps the bytes when
 * SequenceLength accepts every multi-byte sequence; otherwise it rebuilds them from Windows-1252
 * through kCp1252High and AppendUtf8. SplitLines then cuts the result at any of the three line
 * ends. DecodeUtf8At shares SequenceLength, so walkers of UTF-8 text accept exactly what the
 * validator accepts.
 */
#include "formats/text_encoding.h"

#include <algorithm>
#include <fstream>

namespace zarvo::formats {

namespace {

// Code points of the bytes 0x80..0x9F in Windows-1252; the undefined ones map to
// themselves, as the Windows converter does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};


// Length of the well-formed UTF-8 sequence at pos, or 0 when it is malformed.
std::size_t SequenceLength(std::string_view s, std::size_t pos, char32_t& cp) {
  // Expects pos < s.size(). cp is also written when 0 is returned, so it is meaningful only for a
  // nonzero length.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  // The lead byte fixes the length, its payload bits and the smallest code point that length may
  // carry; 0x80..0xC1 and 0xF5..0xFF lead no well-formed sequence and fall to the else.
  std::size_t len;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed; this is checked before any
  // continuation byte is read.
  if (pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return 0;
    // Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  // min rejects overlong forms such as E0 80 80 (payload 0, below 0x800); the other tests reject
  // code points past U+10FFFF and UTF-16 surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // Plain ASCII runs dominate bridge files; skip them quickly.
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    char32_t cp;
    const std::size_t len = SequenceLength(bytes, pos, cp);
    // One malformed sequence rejects the whole text; an empty text counts as valid.
    if (len == 0) return false;
    pos += len;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else if (b < 0xA0) {
      // Only 0x80..0x9F have code points that differ from the byte value; 0xA0..0xFF become two
      // UTF-8 bytes of the same number.
      AppendUtf8(out, kCp1252High[b - 0x80]);
    } else {
      AppendUtf8(out, b);
    }
  }
  return out;
}

std::string DecodeText(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  // Pure ASCII gives the same result on either path; a single byte that breaks UTF-8 sends the
  // whole text through the Windows-1252 conversion.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return Windows1252ToUtf8(bytes);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '\n' || c == '\r') {
      lines.emplace_back(text.substr(start, pos - start));
      // A CR directly followed by LF is one break, so no empty line appears between them:
      // "a\r\nb\rc" gives "a", "b", "c", while "a\n\nb" keeps its empty middle line.
      if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
      start = ++pos;
    } else {
      ++pos;
    }
  }
  // Only text after the last break becomes a line, so a closing break adds none and an empty text
  // gives no lines.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::optional<std::vector<std::string>> ReadTextFileLines(const std::filesystem::path& path) {
  // Binary mode keeps the CR bytes for SplitLines; opening at the end lets tellg report the size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return std::nullopt;
  return SplitLines(DecodeText(bytes));
}

std::size_t DecodeUtf8At(std::string_view text, std::size_t pos, char32_t& codePoint) {
  const std::size_t len = SequenceLength(text, pos, codePoint);
  if (len > 0) return len;
  // A malformed byte still counts as length 1, so a loop over the text always advances.
  codePoint = static_cast<unsigned char>(text[pos]);
  return 1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace zarvo::formats

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo::formats {

// Bridge files come from every kind of program: old Windows tools write Windows-1252,
// newer ones UTF-8, some with a byte-order mark, with CR LF, LF or even lone CR line
// ends. Everything inside the program is UTF-8; these helpers are the one place where
// outside text becomes UTF-8 lines.

/// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
/// nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

/// Appends the UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

/// Converts Windows-1252 bytes to UTF-8. The five bytes the code page leaves undefined
/// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number.
std::string Windows1252ToUtf8(std::string_view bytes);

/// The text of a file as UTF-8: a leading byte-order mark is dropped; the rest is kept
/// when it is valid UTF-8 and converted from Windows-1252 otherwise.
std::string DecodeText(std::string_view bytes);

/// Splits at CR LF, LF and lone CR. A line break at the very end does not start
/// another (empty) line, so "a\nb\n" gives two lines.
std::vector<std::string> SplitLines(std::string_view text);

/// Reads a whole file as UTF-8 lines (DecodeText, then SplitLines); nothing when the
/// file cannot be read.
std::optional<std::vector<std::string>> ReadTextFileLines(const std::filesystem::path& path);

/// Decodes the UTF-8 character starting at pos: returns its length in bytes (at least 1)
/// and sets codePoint. A malformed byte counts as one character with its byte value.
std::size_t DecodeUtf8At(std::string_view text, std::size_t pos, char32_t& codePoint);

}  // namespace zarvo::formats

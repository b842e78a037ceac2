/*
 * Converts a deal's comment lines to and from one comma text. ToCommaText quotes a line only when
 * NeedsQuotes finds it empty or holding a byte at or below blank, a comma or a double quote, and
 * doubles inner quotes. FromCommaText reverses this: outside quotes, commas and every byte at or
 * below blank end an item.
 */
#include "formats/comma_text.h"

namespace zarvo::formats {

namespace {

// An empty line must be quoted: {""} is written as "" and reads back as one empty line, while an
// empty text reads back as no lines at all.
bool NeedsQuotes(std::string_view line) {
  if (line.empty()) return true;
  for (char c : line) {
    // The unsigned cast keeps UTF-8 bytes from 0x80 up from comparing below blank. These are the
    // same bytes IsSeparator splits on, so a line holding one would otherwise come back as
    // several.
    if (static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"') return true;
  }
  return false;
}

bool IsSeparator(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

}  // namespace

std::string ToCommaText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += ',';
    const std::string& line = lines[i];
    if (!NeedsQuotes(line)) {
      text += line;
      continue;
    }
    text += '"';
    for (char c : line) {
      if (c == '"') text += '"';
      text += c;
    }
    text += '"';
  }
  return text;
}

// Example: a b,"c ""d""" reads as three lines: a, b and c "d". A blank separates items just as a
// comma does.
std::vector<std::string> FromCommaText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n && IsSeparator(text[pos])) ++pos;
  while (pos < n) {
    std::string item;
    if (text[pos] == '"') {
      ++pos;
      while (pos < n) {
        if (text[pos] == '"') {
          // Inside quotes a doubled quote is one literal quote. A quote that is never closed makes
          // the item run to the end of the text.
          if (pos + 1 < n && text[pos + 1] == '"') {
            item += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        item += text[pos++];
      }
      // Anything glued to the closing quote up to the next separator belongs to the item.
      while (pos < n && text[pos] != ',' && !IsSeparator(text[pos])) item += text[pos++];
    } else {
      while (pos < n && text[pos] != ',' && !IsSeparator(text[pos])) item += text[pos++];
    }
    lines.push_back(std::move(item));
    while (pos < n && IsSeparator(text[pos])) ++pos;
    // Only one comma is used up per item, so in ",," the second comma is read next as an empty
    // item.
    if (pos < n && text[pos] == ',') {
      ++pos;
      while (pos < n && IsSeparator(text[pos])) ++pos;
      // A comma at the very end stands for one more, empty, line.
      if (pos == n) lines.emplace_back();
    }
  }
  return lines;
}

}  // namespace zarvo::formats

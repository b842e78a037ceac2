/*
 * Text helpers for the web imports: percent-encoding and decoding of query parts, decoding of HTML
 * character references to UTF-8, and plain substring replacement. Both decoders copy input into a
 * reserved output and fall back to copying the raw character when an escape is malformed, so no
 * input is refused. HexValue serves both decoders. Every decoded code point goes through one
 * AppendUtf8, which substitutes U+FFFD for values that cannot be encoded.
 */
#include "web/web_text.h"

#include <array>
#include <cstdint>
#include <utility>

#include "formats/text_encoding.h"

namespace zarvo::web {
namespace {

// Returns -1 for a non-hex character; callers test for it to reject the escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// A character reference as UTF-8; one that names no character gives U+FFFD.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  // Zero, values above U+10FFFF and surrogates become U+FFFD, so "&#xD800;" never produces a lone
  // surrogate.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  formats::AppendUtf8(out, static_cast<char32_t>(cp));
}

// The table is searched linearly with exact, case-sensitive comparison, so "Eacute" and "eacute"
// are separate entries.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 44> kNamed{{
    {"amp", '&'},     {"lt", '<'},        {"gt", '>'},        {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},   {"spades", 0x2660}, {"hearts", 0x2665}, {"diams", 0x2666}, {"clubs", 0x2663},
    {"ordm", 0xBA},   {"bull", 0x2022},   {"copy", 0xA9},     {"eacute", 0xE9},  {"egrave", 0xE8},
    {"ecirc", 0xEA},  {"euml", 0xEB},     {"aacute", 0xE1},   {"agrave", 0xE0},  {"acirc", 0xE2},
    {"auml", 0xE4},   {"aring", 0xE5},    {"ccedil", 0xE7},   {"iacute", 0xED},  {"icirc", 0xEE},
    {"iuml", 0xEF},   {"ntilde", 0xF1},   {"oacute", 0xF3},   {"ocirc", 0xF4},   {"ouml", 0xF6},
    {"oslash", 0xF8}, {"uacute", 0xFA},   {"ucirc", 0xFB},    {"uuml", 0xFC},    {"szlig", 0xDF},
    {"Eacute", 0xC9}, {"Auml", 0xC4},     {"Ouml", 0xD6},     {"Uuml", 0xDC},    {"Aring", 0xC5},
    {"Oslash", 0xD8}, {"aelig", 0xE6},    {"AElig", 0xC6},    {"ndash", 0x2013},
}};

}  // namespace

// Unreserved bytes are kept and a space becomes "+". Any other byte becomes two uppercase hex
// digits of its unsigned value, so "A&B é" (UTF-8) gives "A%26B+%C3%A9".
std::string EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Two characters must follow the '%': "%41" at the very end decodes to "A", while a trailing
    // "%4" is copied as it is.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      // "%2F" gives '/'. With "%zz", only the '%' is copied here, and the scan moves on by one to
      // copy "zz" normally.
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string DecodeHtmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const std::size_t semi = c == '&' ? text.find(';', i + 1) : std::string_view::npos;
    // A reference must close with ';' within 12 characters of its '&'. A longer span, or a '&'
    // with no later ';', is copied as a plain '&'.
    if (semi == std::string_view::npos || semi - i > 12) {
      out += c;
      ++i;
      continue;
    }
    const std::string_view name = text.substr(i + 1, semi - i - 1);
    bool done = false;
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      std::uint32_t cp = 0;
      // At least one digit must follow "#" or "#x", so "&#x;" stays as text. A bare "&#;" has a
      // name too short for this branch and fails the named lookup.
      bool valid = name.size() > (hex ? 2u : 1u);
      for (std::size_t k = hex ? 2 : 1; valid && k < name.size(); ++k) {
        const int digit =
            hex ? HexValue(name[k]) : (name[k] >= '0' && name[k] <= '9' ? name[k] - '0' : -1);
        // A non-digit marks the reference invalid and ends the loop, and the whole reference is
        // copied unchanged.
        if (digit < 0) valid = false;
        cp = cp * (hex ? 16u : 10u) + static_cast<std::uint32_t>(digit);
        // Clamping to 0x110000 stops a long digit run from wrapping back into range, so
        // "&#99999999;" gives U+FFFD.
        if (cp > 0x10FFFF) cp = 0x110000;
      }
      if (valid) {
        AppendUtf8(out, cp);
        done = true;
      }
    } else {
      for (const auto& [entity, cp] : kNamed) {
        if (entity == name) {
          AppendUtf8(out, cp);
          done = true;
          break;
        }
      }
    }
    // On success the scan resumes after the ';'. Otherwise only the '&' is copied and the name is
    // scanned again, so "&&amp;" gives "&&".
    if (done) {
      i = semi + 1;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty `from` returns the text unchanged; searching for it would otherwise match at every
  // position without end.
  if (from.empty()) return text;
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    // The scan resumes after the inserted text, so a `to` containing `from` is not replaced again:
    // ReplaceAll("aa", "a", "aa") gives "aaaa".
    pos += to.size();
  }
  return text;
}

}  // namespace zarvo::web

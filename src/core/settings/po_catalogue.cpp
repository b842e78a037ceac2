/*
 * Reads PO translation files into entries and problems, checks that translations keep their
 * placeholders and suit escapes, and builds a lookup catalogue from them. ParsePo decodes and
 * splits the bytes, then PoParser handles them line by line. It collects string pieces into the
 * field named by the last keyword and closes an entry at a blank line, at the next msgctxt or
 * msgid, or at a comment. TCatalogue filters the parsed entries. LoadCatalogue guards the file's
 * size and content before parsing.
 */
#include "settings/po_catalogue.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "formats/text_encoding.h"
#include "host/tr.h"

namespace zarvo::settings {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Gives -1 for any character that is not a hex digit, which the \x loop uses as its stop test.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// The text of one C string literal that makes up the whole of `s` (blanks around it
/// allowed), or nothing with `error` set.
std::optional<std::string> ParseQuoted(std::string_view s, std::string& error) {
  s = TrimRight(TrimLeft(s));
  if (s.empty() || s.front() != '"') {
    error = "text outside quotes";
    return std::nullopt;
  }
  std::string out;
  std::size_t i = 1;
  // Stops at the first unescaped quote; an escaped quote is consumed in the switch and never ends
  // the loop.
  for (; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // A backslash as the last character leaves i at the end, which is then reported as "string not
    // closed".
    if (++i == s.size()) break;
    const char c = s[i];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      case '"':
      case '\\':
      case '\'':
      case '?':
        out += c;
        break;
      case 'x': {
        int value = 0, digits = 0;
        // Takes at most two hex digits, so "\x414" gives the byte 0x41 followed by '4'.
        while (digits < 2 && i + 1 < s.size() && HexValue(s[i + 1]) >= 0) {
          value = value * 16 + HexValue(s[++i]);
          ++digits;
        }
        if (digits == 0) {
          error = "unknown escape \\x";
          return std::nullopt;
        }
        out += static_cast<char>(value);
        break;
      }
      default:
        if (c >= '0' && c <= '7') {
          // Takes up to three octal digits; "\101" gives 65, and the mask keeps "\777" (511) to
          // one byte, 255.
          int value = c - '0', digits = 1;
          while (digits < 3 && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') {
            value = value * 8 + (s[++i] - '0');
            ++digits;
          }
          out += static_cast<char>(value & 0xFF);
          break;
        }
        error = std::string("unknown escape \\") + c;
        return std::nullopt;
    }
  }
  if (i >= s.size()) {
    error = "string not closed";
    return std::nullopt;
  }
  // A second literal on the same line, as in "a" "b", is rejected here.
  if (i + 1 != s.size()) {
    error = "text after the closing quote";
    return std::nullopt;
  }
  return out;
}

/// The parser's state: the entry being read and the field that continued strings go to.
class PoParser {
 public:
  PoFile Run(const std::vector<std::string>& lines) {
    for (std::size_t n = 0; n < lines.size(); ++n) Line(static_cast<int>(n + 1), lines[n]);
    Finish();
    return std::move(m_file);
  }

 private:
  enum class Field { None, Context, Id, Plural, Str, OtherStr };

  // Marks the current entry as bad, so Finish drops it while the problem stays listed.
  void Problem(int line, std::string text) {
    m_file.problems.push_back({line, std::move(text)});
    m_bad = true;
  }

  void Finish() {
    if (m_open && !m_bad) {
      // An entry that only began with msgctxt or msgid is reported here, but only if no other
      // problem has already been recorded for it.
      if (!m_hasStr) {
        m_file.problems.push_back(
            {m_entry.line, m_hasId ? "msgid without msgstr" : "msgctxt without msgid"});
      } else {
        m_entry.fuzzy = m_fuzzy;
        m_file.entries.push_back(std::move(m_entry));
      }
    }
    // Every path resets the state, so the next line starts a new entry with no field open.
    m_entry = PoEntry();
    m_open = m_bad = m_hasId = m_hasStr = m_fuzzy = false;
    m_field = Field::None;
  }

  void Comment(std::string_view line) {
    // A comment after a msgstr ends that entry, so flags such as "#, fuzzy" always go to the entry
    // that follows.
    if (m_hasStr) Finish();
    if (line.substr(0, 2) == "#,") {
      const auto flags = line.substr(2);
      if (flags.find("fuzzy") != std::string_view::npos) m_fuzzy = true;
    }
  }

  void Append(int line, std::string_view rest) {
    std::string error;
    auto text = ParseQuoted(rest, error);
    if (!text) return Problem(line, error);
    switch (m_field) {
      case Field::Context:
        m_entry.context += *text;
        break;
      case Field::Id:
        m_entry.id += *text;
        break;
      case Field::Str:
        m_entry.str += *text;
        break;
      // Text of msgid_plural and of the msgstr forms after the first is checked for syntax but
      // kept nowhere.
      case Field::Plural:
      case Field::OtherStr:
        break;
      case Field::None:
        Problem(line, "text outside an entry");
        break;
    }
  }

  void Keyword(int line, std::string_view keyword, std::string_view rest) {
    if (keyword == "msgctxt" || keyword == "msgid") {
      // A msgctxt directly followed by a msgid stays one entry; a second msgctxt, or any msgid
      // after an msgid, closes the previous one.
      if (m_hasId || (keyword == "msgctxt" && m_open)) Finish();
      m_open = true;
      // The entry's line is its msgid's, or its msgctxt's while no msgid has come.
      m_entry.line = line;
      if (keyword == "msgid") {
        m_hasId = true;
        m_field = Field::Id;
      } else {
        m_field = Field::Context;
      }
      return Append(line, rest);
    }
    if (keyword == "msgid_plural") {
      if (!m_hasId) return Problem(line, "msgid_plural without msgid");
      m_entry.plural = true;
      m_field = Field::Plural;
      return Append(line, rest);
    }
    // Any "msgstr[...]" counts as indexed; the text inside the brackets is not checked.
    const bool indexed = keyword.substr(0, 7) == "msgstr[" && keyword.back() == ']';
    if (keyword == "msgstr" || indexed) {
      // Opening the entry here lets Finish discard it, because the problem has marked it bad.
      if (!m_hasId) {
        m_open = true;
        return Problem(line, "msgstr without msgid");
      }
      const bool first = !m_hasStr;
      m_hasStr = true;
      // Only the first msgstr, or msgstr[0] when it comes first, fills str; "msgstr[1]" coming
      // first goes to OtherStr, leaving str empty.
      m_field = (first && (!indexed || keyword == "msgstr[0]")) ? Field::Str : Field::OtherStr;
      return Append(line, rest);
    }
    // An unknown keyword still opens an entry, so the whole entry it is in gets dropped.
    m_open = true;
    Problem(line, "unknown keyword " + std::string(keyword));
  }

  void Line(int line, std::string_view text) {
    const std::string_view trimmed = TrimLeft(text);
    // A blank line closes the entry, so a continued string after it is "text outside an entry".
    if (TrimRight(trimmed).empty()) return Finish();
    if (trimmed.front() == '#') {
      if (trimmed.substr(0, 2) == "#~") return Finish();  // obsolete entry
      return Comment(trimmed);
    }
    if (trimmed.front() == '"') {
      // Also opens the entry so the stray line marks it bad; after Finish the field is None, so
      // this only occurs outside any entry.
      if (m_field == Field::None) {
        m_open = true;
        return Problem(line, "text outside an entry");
      }
      return Append(line, trimmed);
    }
    // The keyword ends at a blank or a quote, so msgid"x" reads like msgid "x".
    std::size_t end = 0;
    while (end < trimmed.size() && !IsBlank(trimmed[end]) && trimmed[end] != '"') ++end;
    Keyword(line, trimmed.substr(0, end), trimmed.substr(end));
  }

  PoFile m_file;
  PoEntry m_entry;
  Field m_field = Field::None;
  bool m_open = false;  // an entry has begun
  bool m_bad = false;   // the entry has a malformed line
  bool m_hasId = false;
  bool m_hasStr = false;
  bool m_fuzzy = false;  // flags read before the entry
};

/// The sorted two-character marks of `text` that begin with `lead` and whose second
/// character is one of `seconds`.
std::string Marks(std::string_view text, char lead, std::string_view seconds) {
  std::vector<std::string> found;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == lead && seconds.find(text[i + 1]) != std::string_view::npos) {
      found.push_back(std::string(text.substr(i, 2)));
      // Skips the mark's second character, so in "%1%2" each mark is taken once.
      ++i;
    }
  }
  // Sorting makes the order irrelevant: "%2 of %1" and "%1 and %2" both give "%1%2".
  std::sort(found.begin(), found.end());
  std::string out;
  for (const auto& mark : found) out += mark;
  return out;
}

}  // namespace

PoFile ParsePo(std::string_view bytes) {
  return PoParser().Run(formats::SplitLines(formats::DecodeText(bytes)));
}

std::string Placeholders(std::string_view text) {
  return Marks(text, '%', "123456789");
}

std::string SuitEscapes(std::string_view text) {
  return Marks(text, '!', "CDHSN");
}

// Placeholders are compared before suit escapes, so when both differ only the placeholder reason
// is given.
std::string TranslationMismatch(std::string_view english, std::string_view translation) {
  if (Placeholders(english) != Placeholders(translation)) return "placeholders differ";
  if (SuitEscapes(english) != SuitEscapes(translation)) return "suit escapes differ";
  return {};
}

TCatalogue::TCatalogue(const PoFile& file) {
  for (const auto& entry : file.entries) {
    // An empty str means the entry is untranslated; the header, whose id is empty, is also skipped
    // here.
    if (entry.id.empty() || entry.str.empty() || entry.fuzzy || entry.plural) continue;
    if (!TranslationMismatch(entry.id, entry.str).empty()) continue;
    m_texts.emplace(std::make_pair(entry.context, entry.id), entry.str);  // first one counts
  }
}

const std::string* TCatalogue::Find(std::string_view context, std::string_view english) const {
  const auto it = m_texts.find(std::make_pair(std::string(context), std::string(english)));
  return it == m_texts.end() ? nullptr : &it->second;
}

CatalogueLoad LoadCatalogue(const std::filesystem::path& path) {
  CatalogueLoad load;
  load.path = path;
  std::error_code ec;
  // A missing file leaves found false and returns with no problems and no catalogue.
  if (!std::filesystem::exists(path, ec)) return load;
  load.found = true;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    load.problems.push_back({0, host::Tr("cannot be read")});
    return load;
  }
  if (size > kMaxPoFileBytes) {
    load.problems.push_back({0, host::Tr("larger than 4 MiB")});
    return load;
  }
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Reaching end of file sets failbit as well, so only a failure without eof counts as a read
  // error.
  if (!in && !in.eof()) {
    load.problems.push_back({0, host::Tr("cannot be read")});
    return load;
  }
  if (bytes.find('\0') != std::string::npos) {
    load.problems.push_back({0, host::Tr("contains NUL bytes")});
    return load;
  }
  // Parse problems do not prevent a catalogue: the well-formed entries are still used and the
  // problems are passed on.
  const PoFile file = ParsePo(bytes);
  load.problems = file.problems;
  load.catalogue = std::make_shared<const TCatalogue>(file);
  return load;
}

std::string CatalogueProblemsMessage(const CatalogueLoad& load) {
  if (load.problems.empty()) return {};
  std::string text =
      host::Fill(host::Tr("Problems in the translation file %1:"), {load.path.string()});
  // Lists at most five problems; the rest are not mentioned.
  const std::size_t shown = std::min<std::size_t>(load.problems.size(), 5);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto& problem = load.problems[i];
    text += "\n";
    if (problem.line > 0) {
      text += host::Fill(host::Tr("line %1: %2"), {std::to_string(problem.line), problem.text});
    } else {
      text += problem.text;
    }
  }
  return text;
}

}  // namespace zarvo::settings

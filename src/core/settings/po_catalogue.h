#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/tr.h"

namespace zarvo::settings {

/// One entry of a translation file as it stands, with the line of its msgid.
struct PoEntry {
  std::string context;  ///< msgctxt; empty when the entry has none
  std::string id;       ///< msgid: the English text
  std::string str;      ///< msgstr: the translation; empty means English
  int line = 0;
  bool fuzzy = false;   ///< flagged "#, fuzzy": not used
  bool plural = false;  ///< has msgid_plural: not used
};

/// A problem of a translation file: its line and what is wrong there.
struct PoProblem {
  int line = 0;
  std::string text;
};

/// What ParsePo makes of a file: its well-formed entries in file order (the header,
/// msgid "", included) and its problems. An entry with a malformed line is left out.
struct PoFile {
  std::vector<PoEntry> entries;
  std::vector<PoProblem> problems;
};

/// Reads the text of a PO file: msgctxt, msgid, msgid_plural, msgstr and msgstr[n]
/// with strings continued on the following lines, C escapes, comments and "#, fuzzy"
/// flags. Obsolete entries ("#~") are skipped. The bytes are decoded as the program's
/// other files are (a byte-order mark dropped; UTF-8 when valid, else Windows-1252) with
/// CR LF, LF or CR line ends. Malformed lines are reported; the rest is read.
PoFile ParsePo(std::string_view bytes);

/// The placeholders "%1".."%9" of a text, sorted (with repeats).
std::string Placeholders(std::string_view text);
/// The suit escapes "!C", "!D", "!H", "!S", "!N" of a text, sorted (with repeats).
std::string SuitEscapes(std::string_view text);
/// Why a translation may not be used for its English text ("" when it may): it drops or
/// adds a placeholder or a suit escape.
std::string TranslationMismatch(std::string_view english, std::string_view translation);

/// The translations of one language, looked up by context and English text. Holds only
/// the entries that may be used: translated, not fuzzy, not plural, placeholders and suit
/// escapes as in the English; of duplicates the first.
class TCatalogue : public host::Translator {
 public:
  TCatalogue() = default;
  explicit TCatalogue(const PoFile& file);

  const std::string* Find(std::string_view context, std::string_view english) const override;
  std::size_t Size() const { return m_texts.size(); }
  /// Every (context, English) -> translation pair.
  const std::map<std::pair<std::string, std::string>, std::string, std::less<>>& Texts() const {
    return m_texts;
  }

 private:
  std::map<std::pair<std::string, std::string>, std::string, std::less<>> m_texts;
};

/// Largest translation file read; a bigger one is not a translation.
inline constexpr std::uintmax_t kMaxPoFileBytes = 4u << 20;

/// A translation file read for use.
struct CatalogueLoad {
  bool found = false;  ///< the file exists
  std::filesystem::path path;
  std::shared_ptr<const TCatalogue> catalogue;  ///< empty when it could not be used at all
  std::vector<PoProblem> problems;  ///< line 0 for a problem of the whole file
};

/// Reads the translation file at `path`. A missing file is not a problem (English); a
/// file over kMaxPoFileBytes, with NUL bytes or unreadable is reported and gives no
/// catalogue.
CatalogueLoad LoadCatalogue(const std::filesystem::path& path);

/// One message about a load's problems: the file's full path and its first five problems,
/// each with its line; empty when there are none.
std::string CatalogueProblemsMessage(const CatalogueLoad& load);

}  // namespace zarvo::settings

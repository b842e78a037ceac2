#include "files/pbn_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "files/game_columns.h"
#include "formats/comma_text.h"
#include "formats/pbn_reader.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "model/bids.h"
#include "settings/replace_file.h"

namespace zarvo::files {

namespace {

using model::IsSpaceOrControl;
using model::LowerAscii;
using model::StartsWithNoCase;
using model::TrimmedView;

constexpr std::string_view kEol = "\r\n";

/// The CSV export's message, said of PBN.
constexpr const char* kWriteError =
    host::TrNoop("Error creating PBN file. Perhaps you need to close a file with the same name");

/// A value that stands for nothing: the database keeps missing values as "" or "?".
bool IsMissing(std::string_view value) {
  value = TrimmedView(value);
  return value.empty() || value == "?";
}

/// The number of a note reference "=12=" starting at pos, and its length; 0 when there is none.
std::size_t NoteReferenceAt(std::string_view text, std::size_t pos, int& number) {
  if (pos >= text.size() || text[pos] != '=') return 0;
  std::size_t end = pos + 1;
  while (end < text.size() && end - pos <= 9 && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == pos + 1 || end >= text.size() || text[end] != '=') return 0;
  std::from_chars(text.data() + pos + 1, text.data() + end, number);
  return end + 1 - pos;
}

/// The note numbers referred to in a call or card entry.
std::vector<int> NoteReferences(std::string_view entry) {
  std::vector<int> numbers;
  for (std::size_t pos = 0; pos < entry.size(); ++pos) {
    int number = 0;
    if (const std::size_t length = NoteReferenceAt(entry, pos, number); length > 0) {
      numbers.push_back(number);
      pos += length - 1;
    }
  }
  return numbers;
}

/// A stored call or card with its annotations as separate tokens ("1C=1=$1" as "1C =1= $1"),
/// the usual PBN layout; the reader joins them to the call again.
std::string SpreadAnnotations(std::string_view entry) {
  std::string out;
  for (std::size_t pos = 0; pos < entry.size();) {
    int number = 0;
    if (const std::size_t length = NoteReferenceAt(entry, pos, number); length > 0 && pos > 0) {
      out += ' ';
      out += entry.substr(pos, length);
      pos += length;
      continue;
    }
    if (entry[pos] == '$' && pos > 0) out += ' ';
    out += entry[pos++];
  }
  return out;
}

bool IsCardText(std::string_view text) {
  return text.size() >= 2 && std::string_view("CDHS").find(text[0]) != std::string_view::npos &&
         std::string_view("23456789TJQKA").find(text[1]) != std::string_view::npos;
}

std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// A value as the text between the quotes of a tag: a tag is one line, and a bare double quote
/// would end the value early.
std::string TagValueText(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      out += ' ';
    } else if (c == '"' && (i == 0 || value[i - 1] != '\\')) {
      out += "\\\"";
    } else {
      out += c;
    }
  }
  return out;
}

/// A tag name the PBN syntax can carry: no blanks, brackets or quotes.
bool IsWritableKey(std::string_view key) {
  if (key.empty()) return false;
  return std::none_of(key.begin(), key.end(), [](char c) {
    return IsSpaceOrControl(c) || c == '"' || c == '[' || c == ']' || c == '{' || c == '}';
  });
}

/// "3N" and "3NX" are written "3NT" and "3NTX"; everything else as it is.
std::string ContractText(std::string value) {
  if (value.size() >= 2 && (value[1] == 'N' || value[1] == 'n') &&
      (value.size() == 2 || (value[2] != 'T' && value[2] != 't'))) {
    value.insert(2, 1, 'T');
  }
  return value;
}

/// Bare scores are North-South's; other programs want the side named.
bool NeedsSidePrefix(std::string_view key) {
  return EqualNoCase(key, "Score") || EqualNoCase(key, "OptimumScore") ||
         EqualNoCase(key, "ScoreIMP") || EqualNoCase(key, "ScoreMP");
}

std::string ScoreText(const std::string& value) {
  if (value.size() >= 3 && (value.rfind("NS", 0) == 0 || value.rfind("EW", 0) == 0)) return value;
  return "NS " + value;
}

/// The lines of a table kept in one value: split at line breaks, or at commas when the value
/// is a single line.
std::vector<std::string> TableLines(std::string_view text) {
  std::vector<std::string> lines;
  const bool multiLine = text.find_first_of("\r\n") != std::string_view::npos;
  const char separator = multiLine ? '\n' : ',';
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == '\r' || line.front() == '\n')) line.remove_prefix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

/// Lines the export writes at the head of every file; when the first deal carries the header
/// of the file it was read from, these are not written twice.
bool IsFileHeaderLine(std::string_view line) {
  line = TrimmedView(line);
  if (line.empty() || line[0] != '%') return false;
  line = TrimmedView(line.substr(1));
  return line.rfind("PBN ", 0) == 0 || line == "PBN" || line == "EXPORT" ||
         line.rfind("Zarvo ", 0) == 0;
}

/// Data keys that belong to this program's own bookkeeping, or that the export writes in
/// another place (notes) or never (comments).
bool IsLeftOut(std::string_view key) {
  if (key.empty() || key[0] == '_') return true;
  if (EqualNoCase(key, "NotDDPlay") || EqualNoCase(key, "Zarvo_Filters") ||
      EqualNoCase(key, "FixedPlayer")) {
    return true;
  }
  return (StartsWithNoCase(key, "Note") && key.size() > 4) ||
         (StartsWithNoCase(key, "PlayNote") && key.size() > 8);
}

/// Game columns written with the Data rows, after the play.
constexpr std::array<int, 10> kTrailingColumns = {
    gcRoom,          gcScore,        gcScoreIMP,           gcScoreMP, gcScorePercentage, gcInc,
    gcOptimumResult, gcOptimumScore, gcOptimumResultTable, gcLead};

/// The only keys after the play in the file for Jack.
constexpr std::array<std::string_view, 5> kJackKeys = {"OptimumResult", "OptimumResultTable",
                                                       "OptimumScore", "Score", "ScorePercentage"};

/// The tags written before the auction, in this order.
constexpr std::array<int, 15> kDealTags = {gcEvent, gcSite,    gcDate,     gcBoard,    gcWest,
                                           gcNorth, gcEast,    gcSouth,    gcDealer,   gcVulnerable,
                                           gcDeal,  gcScoring, gcDeclarer, gcContract, gcResult};

/// Game columns whose value may be shared by all deals of the file.
constexpr std::array<int, 9> kShareableColumns = {gcEvent, gcSite, gcDate,  gcBoard,  gcWest,
                                                  gcNorth, gcEast, gcSouth, gcScoring};

/// One deal as stored: Game row, Data rows and the Player columns.
struct StoredDeal {
  std::string id;
  std::array<std::string, kGameColumnCount + 1> game;
  DataList data;
  DataList player;

  const std::string* DataValue(std::string_view key) const {
    for (const auto& [k, v] : data) {
      if (EqualNoCase(k, key)) return &v;
    }
    return nullptr;
  }
};

class DealReader {
 public:
  explicit DealReader(TBDB& db) : m_db(db), m_hasPlayer(db.TableExists("Player")) {}

  bool Read(const std::string& id, StoredDeal& deal) {
    deal.id = id;
    deal.game.fill("");
    deal.data.clear();
    deal.player.clear();
    Statement& game = m_db.Db().Cached("SELECT * FROM Game WHERE ID=?");
    game.BindID(1, id);
    bool found = false;
    if (game.Step()) {
      found = true;
      for (int pos = gcID; pos <= gcLead && pos - 1 < game.ColumnCount(); ++pos) {
        deal.game[pos] = game.Text(pos - 1);
      }
    }
    game.Reset();
    if (!found) return false;
    m_db.FetchAllData(id, deal.data);
    if (m_hasPlayer) {
      Statement& player = m_db.Db().Cached("SELECT * FROM Player WHERE IDNo=?");
      player.BindID(1, id);
      if (player.Step()) {
        for (int column = 0; column < player.ColumnCount(); ++column) {
          deal.player.emplace_back(player.ColumnName(column), player.Text(column));
        }
      }
      player.Reset();
    }
    return true;
  }

 private:
  TBDB& m_db;
  bool m_hasPlayer;
};

/// One entry of the tags after the play.
struct TrailingTag {
  std::string key;
  std::string value;
  /// Written from a Game column (OptimumResultTable is then the DD table).
  bool gameColumn = false;
  /// No value, written as "?" only to hold the comment lines kept after the tag.
  bool missing = false;
};

bool HasComments(const StoredDeal& deal, std::string_view key) {
  const std::string* comments = deal.DataValue("_" + std::string(key));
  return comments != nullptr && !IsMissing(*comments);
}

/// Tags written before the play, whose comments are written with them.
bool IsDealSectionTag(std::string_view key) {
  if (EqualNoCase(key, "Auction") || EqualNoCase(key, "Play")) return true;
  return std::any_of(kDealTags.begin(), kDealTags.end(),
                     [&](int column) { return EqualNoCase(kGameColumnNames[column], key); });
}

/// The tags after the play of one deal, sorted by key, each key once.
std::vector<TrailingTag> TrailingTags(const StoredDeal& deal, bool forJack) {
  std::vector<TrailingTag> tags;
  std::set<std::string> seen;
  auto add = [&](const std::string& key, const std::string& value, bool gameColumn) {
    if (!IsWritableKey(key)) return;
    const bool missing = IsMissing(value);
    if (missing && !HasComments(deal, key)) return;
    if (forJack && std::none_of(kJackKeys.begin(), kJackKeys.end(),
                                [&](std::string_view k) { return EqualNoCase(k, key); })) {
      return;
    }
    if (!seen.insert(LowerAscii(key)).second) return;
    tags.push_back({key, missing ? std::string("?") : value, gameColumn, missing});
  };
  for (const auto& [key, value] : deal.data) {
    if (!IsLeftOut(key)) add(key, value, false);
  }
  for (const auto& [column, value] : deal.player) {
    if (EqualNoCase(column, "DDBidding") || EqualNoCase(column, "DDPlay")) {
      add(column, value, false);
    }
  }
  for (int column : kTrailingColumns) {
    add(std::string(kGameColumnNames[column]), deal.game[column], true);
  }
  // Comments kept after a tag that has no value (the reader drops some tags, such as
  // DoubleDummyTricks, but keeps what followed them): the tag is written with "?" to hold them.
  for (const auto& [key, value] : deal.data) {
    if (key.size() < 2 || key[0] != '_' || IsMissing(value)) continue;
    const std::string tag = key.substr(1);
    if (EqualNoCase(tag, "Header") || EqualNoCase(tag, "Zarvo") || IsDealSectionTag(tag) ||
        IsLeftOut(tag) || StartsWithNoCase(tag, "Note") || StartsWithNoCase(tag, "PlayNote")) {
      continue;
    }
    add(tag, "?", GameColumnIndex(tag) != gcData);
  }
  std::stable_sort(tags.begin(), tags.end(), [](const TrailingTag& a, const TrailingTag& b) {
    return LowerAscii(a.key) < LowerAscii(b.key);
  });
  return tags;
}

/// Tags whose value is the same in every deal written: written once, with "##", in the first.
struct SharedTags {
  std::set<int> columns;
  std::set<std::string> dataKeys;  // lower case

  bool HasColumn(int column) const { return columns.count(column) > 0; }
  bool HasKey(std::string_view key) const { return dataKeys.count(LowerAscii(key)) > 0; }
};

SharedTags FindSharedTags(TBDB& db, const std::vector<std::string>& ids, bool forJack) {
  SharedTags shared;
  // One deal shares nothing with others.
  if (ids.size() < 2) return shared;
  DealReader reader(db);
  StoredDeal first;
  if (!reader.Read(ids[0], first)) return shared;

  // Candidates: the shareable columns and the first deal's plain one-line tags after the play.
  // A table cannot be shared: a "##" header line would carry only the header to later deals.
  std::set<int> columns(kShareableColumns.begin(), kShareableColumns.end());
  std::map<std::string, std::string> keys;  // lower-case key -> value
  for (const TrailingTag& tag : TrailingTags(first, forJack)) {
    if (tag.gameColumn || tag.missing || formats::TagKind(tag.key) != 0) continue;
    if (tag.value.find_first_of("\r\n") != std::string::npos) continue;
    keys.emplace(LowerAscii(tag.key), tag.value);
  }

  StoredDeal deal;
  for (std::size_t i = 1; i < ids.size() && (!columns.empty() || !keys.empty()); ++i) {
    if (!reader.Read(ids[i], deal)) continue;
    // A later deal that keeps comments after a tag needs the tag line to hold them.
    auto hasComments = [&](std::string_view key) { return HasComments(deal, key); };
    for (auto it = columns.begin(); it != columns.end();) {
      const bool same = deal.game[*it] == first.game[*it] && !hasComments(kGameColumnNames[*it]);
      it = same ? std::next(it) : columns.erase(it);
    }
    for (auto it = keys.begin(); it != keys.end();) {
      const std::string* value = deal.DataValue(it->first);
      const bool same = value != nullptr && *value == it->second && !hasComments(it->first);
      it = same ? std::next(it) : keys.erase(it);
    }
  }
  shared.columns = std::move(columns);
  for (const auto& [key, value] : keys) shared.dataKeys.insert(key);
  return shared;
}

/// How many line ends a file needs before more deals go after it: 0 when it ends with a blank
/// line, 1 after a complete line, 2 after an unfinished one; -1 when it is empty or missing.
int LineEndsBeforeAppending(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary | std::ios::ate);
  if (!in) return -1;
  const std::streamoff size = in.tellg();
  if (size <= 0) return -1;
  const std::streamoff count = std::min<std::streamoff>(size, 4);
  std::string tail(static_cast<size_t>(count), '\0');
  in.seekg(size - count);
  in.read(tail.data(), count);
  std::erase(tail, '\r');
  int newlines = 0;
  while (!tail.empty() && tail.back() == '\n' && newlines < 2) {
    tail.pop_back();
    ++newlines;
  }
  // A one-line file of nothing but a line end counts as ending blank.
  if (newlines == 1 && tail.empty() && size <= 2) return 0;
  return 2 - newlines;
}

/// Writes deals as PBN text, one line at a time, with CR LF.
class PbnWriter {
 public:
  PbnWriter(std::ostream& out, bool forJack) : m_out(out), m_forJack(forJack) {}

  void Line(std::string_view line) {
    m_out << line << kEol;
    m_lastLine = std::string(line);
  }

  void Header(const std::string& fixedPlayer) {
    Line("% PBN 2.1");
    Line("% EXPORT");
    Line(std::string("% Zarvo ") + ZARVO_VERSION_TEXT + " \"" + fixedPlayer + "\"");
  }

  void Deal(const StoredDeal& deal, const SharedTags& shared, bool first) {
    m_deal = &deal;
    WriteHeaderComments(first);
    WriteDealTags(shared, first);
    WriteAuction();
    WritePlay();
    WriteTrailingTags(shared, first);
    // A blank line after a "%" line does not end a deal for the PBN reader.
    if (!m_lastLine.empty() && m_lastLine[0] == '%') Line("");
    Line("");
    m_deal = nullptr;
  }

 private:
  void Tag(std::string_view name, std::string_view value) {
    std::string line = "[";
    line += name;
    line += " \"";
    line += TagValueText(value);
    line += "\"]";
    Line(line);
  }

  /// The comment lines kept after a tag, written so that the PBN reader reads them back as
  /// comments: free text (rows typed in the comment window) is put into braces.
  void Comments(std::string_view key) {
    const std::string* value = m_deal->DataValue("_" + std::string(key));
    if (value == nullptr || IsMissing(*value)) return;
    WriteCommentLines(formats::FromCommaText(*value));
  }

  void WriteCommentLines(const std::vector<std::string>& lines) {
    bool inBrace = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      if (inBrace) {
        if (line.find('}') != std::string::npos) {
          inBrace = false;
        } else if (TrimmedView(line).empty()) {
          line = " ";
        }
        if (inBrace && i + 1 == lines.size()) line += '}';
        Line(line);
        continue;
      }
      const std::size_t close = line.find('}');
      if (!line.empty() && (line[0] == '%' || line[0] == ';')) {
        Line(line);
      } else if (!line.empty() && line[0] == '{' && close == std::string::npos) {
        inBrace = i + 1 < lines.size();
        Line(inBrace ? line : line + '}');
      } else if (!line.empty() && line[0] == '{' && close == line.size() - 1) {
        Line(line);
      } else {
        std::replace(line.begin(), line.end(), '}', ')');
        Line("{" + line + "}");
      }
    }
  }

  void WriteHeaderComments(bool first) {
    const std::string* value = m_deal->DataValue("_Header");
    if (value == nullptr || IsMissing(*value)) return;
    std::vector<std::string> lines = formats::FromCommaText(*value);
    if (first) {
      std::erase_if(lines, [](const std::string& line) { return IsFileHeaderLine(line); });
    }
    WriteCommentLines(lines);
  }

  void WriteDealTags(const SharedTags& shared, bool first) {
    for (int column : kDealTags) {
      const bool isShared = shared.HasColumn(column);
      if (isShared && !first) continue;
      std::string value = m_deal->game[column];
      if (column == gcContract) value = ContractText(value);
      if (TrimmedView(value).empty()) value = "?";
      if (isShared) value = "##" + value;
      const std::string_view name = kGameColumnNames[column];
      Tag(name, value);
      Comments(name);
    }
  }

  void WriteAuction() {
    const std::vector<std::string_view> tokens = formats::SplitTokens(m_deal->game[gcAuction]);
    std::vector<std::string> entries(tokens.begin(), tokens.end());
    if (!entries.empty() && entries[0] != "?") {
      while (!model::AuctionComplete(entries)) entries.emplace_back("Pass");
      Tag("Auction", entries[0]);
      WriteEntries(entries);
      Comments("Auction");
    }

    // Alerts are kept also for a deal without a recorded auction; before the play they are
    // read back as auction notes.

    std::vector<std::pair<std::string, std::string>> notes;  // number, text
    for (const auto& [key, value] : m_deal->data) {
      if (StartsWithNoCase(key, "Note") && key.size() > 4) notes.emplace_back(key.substr(4), value);
    }
    WriteNotes(notes, "Note");
  }

  void WritePlay() {
    std::string text = m_deal->game[gcPlay];
    if (IsMissing(text)) return;
    if (text.size() >= 11) {
      std::replace(text.begin(), text.end(), '(', '=');
      std::replace(text.begin(), text.end(), ')', '=');
    }
    const std::vector<std::string_view> tokens = formats::SplitTokens(text);
    std::vector<std::string> entries(tokens.begin(), tokens.end());
    // A "*" before the last entry is the reader's mark of a play it could not read; the play
    // itself goes on after it.
    for (std::size_t i = 1; i + 1 < entries.size();) {
      if (entries[i] == "*") {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }

    // Play notes are keyed by card; the card in the play refers to its note by number. A note
    // whose card carries no reference (one typed in the comment window) gets a free number.
    std::map<std::string, int> numberOfCard;
    int highest = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
      for (int number : NoteReferences(entries[i])) {
        highest = std::max(highest, number);
        if (IsCardText(entries[i])) numberOfCard.emplace(entries[i].substr(0, 2), number);
      }
    }
    std::vector<std::pair<std::string, std::string>> notes;
    for (const auto& [key, value] : m_deal->data) {
      if (StartsWithNoCase(key, "PlayNote") && key.size() > 8) {
        if (const auto number = ParseInt(key.substr(8))) highest = std::max(highest, *number);
      }
    }
    for (const auto& [key, value] : m_deal->data) {
      if (!StartsWithNoCase(key, "PlayNote") || key.size() <= 8) continue;
      const std::string suffix = key.substr(8);
      if (ParseInt(suffix)) {
        notes.emplace_back(suffix, value);
        continue;
      }
      std::string card = suffix;
      for (char& c : card) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      auto it = numberOfCard.find(card);
      if (it == numberOfCard.end()) {
        const int number = ++highest;
        it = numberOfCard.emplace(card, number).first;
        for (std::size_t i = 1; i < entries.size(); ++i) {
          if (entries[i].compare(0, 2, card) == 0 && IsCardText(entries[i])) {
            entries[i] += "=" + std::to_string(number) + "=";
            break;
          }
        }
      }
      notes.emplace_back(std::to_string(it->second), value);
    }

    Tag("Play", entries[0]);
    WriteEntries(entries);
    Comments("Play");
    WriteNotes(notes, "PlayNote");
  }

  /// The calls or cards after the section's first entry, four to a line.
  void WriteEntries(const std::vector<std::string>& entries) {
    std::string line;
    int onLine = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
      if (onLine > 0) line += ' ';
      line += entries[i].empty() ? std::string("-") : SpreadAnnotations(entries[i]);
      if (++onLine == 4) {
        Line(line);
        line.clear();
        onLine = 0;
      }
    }
    if (onLine > 0) Line(line);
  }

  /// Note tags "n:text" in the order of their numbers; comments kept after a note follow it.
  void WriteNotes(std::vector<std::pair<std::string, std::string>> notes, std::string_view key) {
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
      const auto na = ParseInt(a.first), nb = ParseInt(b.first);
      if (na && nb) return *na < *nb;
      if (na || nb) return na.has_value();
      return a.first < b.first;
    });
    for (const auto& [number, text] : notes) {
      Tag("Note", number + ":" + text);
      Comments(std::string(key) + number);
    }
  }

  void WriteTrailingTags(const SharedTags& shared, bool first) {
    for (const TrailingTag& tag : TrailingTags(*m_deal, m_forJack)) {
      const bool isShared = !tag.gameColumn && shared.HasKey(tag.key);
      if (isShared && !first) continue;
      if (tag.missing) {
        Tag(tag.key, tag.value);
      } else if (tag.gameColumn && EqualNoCase(tag.key, "OptimumResultTable")) {
        if (!WriteDDTable(tag.value)) {
          if (!HasComments(*m_deal, tag.key)) continue;
          Tag(tag.key, "?");
        }
      } else if (formats::TagKind(tag.key) >= 5) {
        WriteTable(tag.key, tag.value);
      } else {
        std::string value = tag.value;
        if (EqualNoCase(tag.key, "OptimumResult")) value = GetPBNResult(value);
        if (NeedsSidePrefix(tag.key)) value = ScoreText(value);
        if (isShared) value = "##" + value;
        Tag(tag.key, value);
      }
      Comments(tag.key);
    }
  }

  bool WriteDDTable(std::string_view text) {
    if (text.size() != 20) return false;
    Tag("OptimumResultTable", "Declarer;Denomination\\2R;Result\\2R");
    static constexpr std::string_view kSeats = "NESW";
    static constexpr std::array<std::string_view, 5> kStrains = {"C", "D", "H", "S", "NT"};
    for (int seat = 0; seat < 4; ++seat) {
      for (int strain = 0; strain < 5; ++strain) {
        const char c = text[static_cast<std::size_t>(5 * seat + strain)];
        int tricks = -1;
        if (c >= '0' && c <= '9') tricks = c - '0';
        if (c >= 'A' && c <= 'D') tricks = 10 + (c - 'A');
        const std::string_view name = strain == 4 && m_forJack ? "N" : kStrains[strain];
        Line(DDTableLine(kSeats[seat], name, tricks));
      }
    }
    return true;
  }

  void WriteTable(const std::string& key, std::string_view text) {
    const std::vector<std::string> lines = TableLines(text);
    Tag(key, lines.empty() ? std::string() : lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
      // A blank line would end the table and the deal.
      if (!TrimmedView(lines[i]).empty()) Line(lines[i]);
    }
  }

  std::ostream& m_out;
  bool m_forJack;
  std::string m_lastLine;
  const StoredDeal* m_deal = nullptr;
};

std::vector<std::string> QueryIDs(TBDB& db, const std::string& sql,
                                  const std::vector<std::string>& params = {}) {
  std::vector<std::string> ids;
  Statement st = db.Db().Prepare(sql);
  for (size_t k = 0; k < params.size(); ++k) st.Bind(static_cast<int>(k + 1), params[k]);
  while (st.Step()) ids.push_back(st.Text(0));
  return ids;
}

}  // namespace

std::string GetPBNResult(std::string_view optimumResult) {
  std::string out;
  for (char c : optimumResult) {
    if (c != '!') out += c;
  }
  if (out.size() >= 2 && out[0] >= '1' && out[0] <= '7') {
    if (out[1] == 'T') {
      out.replace(1, 1, "NT");
    } else if (out[1] == 'N' && (out.size() == 2 || out[2] != 'T')) {
      out.insert(2, 1, 'T');
    }
  }
  if (!out.empty() && (out[0] == 'P' || out[0] == 'p')) out.insert(0, 1, '0');
  return out;
}

std::string DDTableLine(char seat, std::string_view strain, int tricks) {
  char buffer[32];
  const std::string strainText(strain);
  std::snprintf(buffer, sizeof buffer, "%c %2s%3.1d", seat, strainText.c_str(), tricks);
  return buffer;
}

std::vector<std::string> PbnExportIDs(TBDB& db, const PbnExportOptions& options) {
  if (!db.IsOpen()) return {};
  switch (options.mode) {
    case pemShownDeal: {
      if (options.shownID.empty()) return {};
      Statement& st = db.Db().Cached("SELECT ID FROM Game WHERE ID=?");
      st.BindID(1, options.shownID);
      std::vector<std::string> ids;
      if (st.Step()) ids.push_back(st.Text(0));
      st.Reset();
      return ids;
    }
    case pemFilteredDeals: {
      if (options.idListSQL.empty()) return {};
      // The default list joins the Player table, which a file without the analysis lacks:
      // then no deal is listed.
      try {
        return QueryIDs(db, options.idListSQL, options.idListParams);
      } catch (const DbError&) {
        return {};
      }
    }
    case pemGivenIDs: {
      const std::vector<std::string> all = QueryIDs(db, "SELECT ID FROM Game ORDER BY ID");
      std::unordered_set<std::string> wanted;
      for (const std::string& id : options.ids) {
        const std::string_view trimmed = TrimmedView(id);
        // "05" and "5" name the same deal.
        if (const auto number = ParseInt(trimmed)) {
          wanted.insert(std::to_string(*number));
        } else {
          wanted.emplace(trimmed);
        }
      }
      std::vector<std::string> ids;
      for (const std::string& id : all) {
        if (wanted.count(id) > 0) ids.push_back(id);
      }
      return ids;
    }
    default:
      return QueryIDs(db, "SELECT ID FROM Game ORDER BY ID");
  }
}

PbnExportResult ExportPBN(TBDB& db, const std::string& fileName, const PbnExportOptions& options) {
  app::AppState& app = db.App();
  host::UiHost& ui = app.host;
  PbnExportResult result;
  app.abort = false;

  const std::vector<std::string> ids = PbnExportIDs(db, options);
  result.total = static_cast<int>(ids.size());
  if (options.showProgress) {
    ui.SetProgress(0, result.total,
                   options.mode != pemShownDeal ? host::Tr("Writing PBN file") : "");
  }

  // The progress is hidden again however the export ends (a database failure goes on to the
  // caller).
  struct ProgressScope {
    host::UiHost& ui;
    bool shown;
    ~ProgressScope() {
      if (shown) ui.SetProgress(0, 0, "");
    }
  } progressScope{ui, options.showProgress};

  // The old file stays until the new one is complete. An appended part follows the file's last
  // deal after a blank line (an empty file still gets the header), written to a copy of it.
  settings::ReplaceFile replace(fileName);
  const int lineEnds = options.append ? LineEndsBeforeAppending(fileName) : -1;
  std::error_code copyError;
  if (options.append) {
    std::filesystem::copy_file(fileName, replace.TempPath(),
                               std::filesystem::copy_options::overwrite_existing, copyError);
  }
  std::ofstream out(replace.TempPath(),
                    std::ios::binary | (options.append ? std::ios::app : std::ios::trunc));
  if (copyError) out.close();
  if (!out) {
    ui.ShowMessage(host::Tr(kWriteError));
    return result;
  }

  PbnWriter writer(out, options.forJack);
  if (lineEnds < 0) writer.Header(app.fixedPlayer);
  for (int i = 0; i < lineEnds; ++i) writer.Line("");
  const SharedTags shared =
      options.mode != pemShownDeal ? FindSharedTags(db, ids, options.forJack) : SharedTags{};

  DealReader reader(db);
  StoredDeal deal;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ui.ProcessEvents();
    if (app.abort) {
      result.aborted = true;
      break;
    }
    if (!reader.Read(ids[i], deal)) continue;
    writer.Deal(deal, shared, result.deals == 0);
    ++result.deals;
    if (options.showProgress) ui.SetProgress(static_cast<int>(i) + 1, result.total, "");
  }

  out.flush();
  result.written = static_cast<bool>(out);
  out.close();
  result.written = result.written && !out.fail();
  if (result.written) {
    try {
      replace.Commit();
    } catch (const std::system_error&) {
      result.written = false;
    }
  }
  if (!result.written) ui.ShowMessage(host::Tr(kWriteError));
  return result;
}

}  // namespace zarvo::files

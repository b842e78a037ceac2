/*
 * Turns a TotalScoreTable value into the grid of the total score window. Delimit marks blanks
 * inside quotes, the header line's fields are mapped through ColumnKind and ColumnShown to grid
 * columns, and each later line becomes a row of cells with "^" turned back into blanks. Display
 * resets the object and must run before Titles, HeaderClick or the fixed-player lookups, because
 * they all read the m_kinds, m_rows and remembered columns it fills. HeaderClick reorders m_rows
 * in place, so row numbers given to IsFixedPlayerRow refer to the current order.
 */
#include "analysis/total_score_table.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "files/deal_database.h"
#include "files/file_session.h"
#include "files/score_table.h"
#include "files/sqlite_db.h"
#include "model/ascii_text.h"
#include "model/bids.h"

namespace zarvo::analysis {

namespace {

// Indexed by tCols, so the entries must follow the enum's order. ColumnTitle clamps the kind, so
// any negative value gives the first entry and tcEnd or anything larger gives the last.
constexpr std::array<const char*, tcEnd + 1> kTitles = {
    "Bid",      "Dec",    "Result", "NS",       "EW",       "MP_NS",    "MP_EW",       "IMP_NS",
    "IMPs",     "IMP_EW", "Lead",   "Made",     "Scores",   "Score",    "MP",          "MP_NS",
    "MP_EW",    "Names",  "Name",   "Names_NS", "Names_EW", "#",        "N#",          "E#",
    "#S",       "W#",     "NS #",   "EW #",     "Pairs",    "Pair",     "#",           "Sct",
    "Rnk",      "Tbl",    "Bds",    "Club",     "Dir",      "Tot_MP",   "Tot_IMP",     "Tot_%",
    "Strata",   "Place",  "Pris",   "Hcp-1",    "Hcp-2",    "Hcp-Pair", "Rank no Hcp", "MP no Hcp",
    "% no Hcp", "?End?"};

// The fields of a line, split at runs of blanks.
std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  // Tabs count as blanks, and a blank or empty line gives no fields. For example, "  1  Smith"
  // gives "1" and "Smith".
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    // Trailing blanks end the loop here instead of adding an empty field.
    if (at >= line.size()) break;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    fields.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// The sort key of the Contract order is the bid's own value for a contract bid. Anything else (a
// pass, a double, a blank cell or text that is no bid) gets 0, so all of these compare equal.
int ContractOrder(std::string_view text) {
  const model::TBid bid = model::StrToBid(model::Trim(text));
  if (!model::IsContractBid(bid)) return 0;
  return bid;
}

}  // namespace

tCols ColumnKind(std::string_view headerName) {
  // Only the part before the first backslash names the column. The cast relies on ScoreColumnIndex
  // numbering names in tCols order, with tcEnd for unknown ones.
  const std::string_view name = headerName.substr(0, headerName.find('\\'));
  return static_cast<tCols>(files::ScoreColumnIndex(model::Trim(name)));
}

const char* ColumnTitle(tCols kind) {
  return kTitles[std::clamp(static_cast<int>(kind), 0, static_cast<int>(tcEnd))];
}

bool ColumnShown(tCols kind) {
  // Hidden kinds are tcContract through tcMP_EW, tcIMP_S, the N, E and W player IDs, tcTable and
  // tcEnd, so a header name with no known kind never becomes a column.
  return kind == tcIMP_NS || (kind >= tcIMP_EW && kind <= tcPlayerID) || kind == tcPlayerID_S ||
         (kind >= tcPairID_NS && kind <= tcRank) || (kind >= tcBoards && kind <= tcPctNoHCP);
}

tSortOrder ColumnSortOrder(tCols kind) {
  switch (kind) {
    case tcMP_NS:
    case tcMP_EW:
    case tcIMP_NS:
    case tcIMP_EW:
    case tcMP:
    case tcTotMP:
    case tcTotIMP:
    case tcTotPct:
    case tcHCP1:
    case tcHCP2:
    case tcScoreHCP:
    case tcMPScoreNoHCP:
    case tcPctNoHCP:
    case tcResult:
    case tcScore_NS:
    case tcScore_EW:
    case tcMade:
    case tcScores:
    case tcScore:
    case tcPairID_NS:
    case tcPairID_EW:
    case tcPairID:
    case tcRank:
    case tcRankNoHCP:
      return tSortOrder::Numeric;
    case tcContract:
      return tSortOrder::Contract;
    // Every kind not listed, tcEnd included, sorts as text.
    default:
      return tSortOrder::Text;
  }
}

std::string Delimit(std::string_view text) {
  static constexpr std::string_view kOpen = "\xE2\x80\x9C";
  static constexpr std::string_view kClose = "\xE2\x80\x9D";
  std::string result;
  result.reserve(text.size());
  bool inQuotes = false;
  // The scan goes by position so that the three-byte kOpen and kClose sequences are matched whole
  // before single bytes are looked at. Either sequence toggles the same state as '"', so any quote
  // mark closes a quote opened by another.
  for (size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    if (rest.substr(0, 3) == kOpen || rest.substr(0, 3) == kClose) {
      inQuotes = !inQuotes;
      result.append(rest.substr(0, 3));
      at += 3;
      continue;
    }
    const char c = text[at++];
    if (c == '"') inQuotes = !inQuotes;
    // A line end clears the state, so an unclosed quote never carries into the next line.
    if (c == '\r' || c == '\n') inQuotes = false;
    // Only blanks are marked. Tabs inside quotes stay as they are, and Fields still splits at
    // them.
    result += c == ' ' && inQuotes ? '^' : c;
  }
  return result;
}

// The text is trimmed, every comma and one leading '+' are dropped, and from_chars must then
// consume the whole rest. For example, "+1,234.5" gives 1234.5, while "12%" or "" give 0.
double CellNumber(std::string_view text) {
  std::string plain;
  for (char c : model::Trim(text)) {
    if (c != ',') plain += c;
  }
  if (!plain.empty() && plain[0] == '+') plain.erase(0, 1);
  double value = 0;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (ec != std::errc() || end != plain.data() + plain.size()) return 0;
  return value;
}

void TotalScoreTable::Display(std::string_view totalScoreTable) {
  *this = TotalScoreTable();
  if (model::Trim(totalScoreTable).empty() || model::Trim(totalScoreTable) == "?") return;
  const std::string lines = files::TBridgeINI::ReadFixedTable(Delimit(totalScoreTable));
  std::vector<std::string> split;
  // Lines are cut at each CR and any LF is removed from them. The loop runs at least once, so
  // split[0] exists even when the text is empty.
  for (size_t start = 0; start <= lines.size();) {
    const size_t end = lines.find('\r', start);
    std::string line = lines.substr(start, end == std::string::npos ? end : end - start);
    line.erase(std::remove(line.begin(), line.end(), '\n'), line.end());
    split.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // Which field of a row goes to which grid column (-1: not shown).
  std::vector<int> target;
  // Every header field gets an entry in target, shown or not, so target stays aligned with the
  // field positions of the rows below.
  for (const std::string& name : Fields(split[0])) {
    const tCols kind = ColumnKind(name);
    if (!ColumnShown(kind)) {
      target.push_back(-1);
      continue;
    }
    const int column = static_cast<int>(m_kinds.size());
    target.push_back(column);
    m_kinds.push_back(kind);
    // These three columns are found by the header name itself, compared in upper case, rather than
    // by kind; when names repeat, the last one wins. The total percentage column is found by kind.
    const std::string upper = model::UpperAscii(name.substr(0, name.find('\\')));
    if (upper == "PAIRID") m_pairID = column;
    if (upper == "PLAYERID") m_playerID = column;
    if (upper == "NAMES" || upper == "NAME") m_names = column;
    if (kind == tcTotPct) m_totalPct = column;
  }
  for (size_t line = 1; line < split.size(); ++line) {
    if (model::Trim(split[line]).empty()) continue;
    // Each row is sized to the shown columns. Missing fields leave empty cells, and fields past
    // the header's count are dropped by the target.size() bound.
    std::vector<std::string> row(m_kinds.size());
    const std::vector<std::string> fields = Fields(split[line]);
    for (size_t field = 0; field < fields.size() && field < target.size(); ++field) {
      if (target[field] < 0) continue;
      std::string cell = fields[field];
      // Undoes Delimit's marking so that the cell shows its blanks again.
      std::replace(cell.begin(), cell.end(), '^', ' ');
      row[target[field]] = std::move(cell);
    }
    m_rows.push_back(std::move(row));
  }
}

std::vector<std::string> TotalScoreTable::Titles() const {
  std::vector<std::string> titles;
  for (tCols kind : m_kinds) titles.emplace_back(ColumnTitle(kind));
  return titles;
}

void TotalScoreTable::HeaderClick(int column) {
  if (column < 0 || column >= static_cast<int>(m_kinds.size())) return;
  // m_sorts counts only accepted clicks, whatever the column. The first click sorts ascending, and
  // the second sorts descending even on another column.
  const bool ascending = m_sorts % 2 == 0;
  ++m_sorts;
  const tSortOrder order = ColumnSortOrder(m_kinds[column]);
  auto less = [&](const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const std::string& x = a[column];
    const std::string& y = b[column];
    switch (order) {
      case tSortOrder::Numeric:
        return CellNumber(x) < CellNumber(y);
      case tSortOrder::Contract:
        return ContractOrder(x) < ContractOrder(y);
      case tSortOrder::Text:
        break;
    }
    return x < y;
  };
  if (ascending) {
    std::stable_sort(m_rows.begin(), m_rows.end(), less);
  } else {
    // Swapping the arguments keeps a strict ordering for stable_sort, so equal rows keep their
    // current relative order in both directions.
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&](const auto& a, const auto& b) { return less(b, a); });
  }
  m_sortedColumn = column;
  m_sortedAscending = ascending;
}

bool TotalScoreTable::IsFixedPlayerRow(int row, const std::string& fixedID,
                                       const std::string& builtFor) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  const std::vector<std::string>& cells = m_rows[row];
  // An ID match needs a non-empty fixedID and the matching column. Failing that, the names cell is
  // searched for builtFor in upper case, so "smith" matches "J Smith - K Lee".
  if (!fixedID.empty()) {
    if (m_pairID >= 0 && cells[m_pairID] == fixedID) return true;
    if (m_playerID >= 0 && cells[m_playerID] == fixedID) return true;
  }
  if (builtFor.empty() || m_names < 0) return false;
  return model::UpperAscii(cells[m_names]).find(model::UpperAscii(builtFor)) != std::string::npos;
}

int TotalScoreTable::FixedPlayerRow(const std::string& fixedID, const std::string& builtFor) const {
  // The scan runs in the current row order, so after a HeaderClick the first matching row can be a
  // different one.
  for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
    if (IsFixedPlayerRow(row, fixedID, builtFor)) return row;
  }
  return -1;
}

std::string ReadTotalScoreTable(files::TBDB& db) {
  return db.TotalScoreTable();
}

std::string FixedPlayerScoreID(std::string_view totalScoreTable, const std::string& fixedPlayer) {
  // An empty fixed player returns "" without reading the pair list.
  if (fixedPlayer.empty()) return {};
  std::vector<files::ScorePair> pairs;
  files::ReadPairList(totalScoreTable, pairs);
  return files::FixedPlayerPairID(pairs, fixedPlayer);
}

}  // namespace zarvo::analysis

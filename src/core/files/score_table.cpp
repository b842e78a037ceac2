/*
 * Reads the score tables a deal carries and copies the fixed player's row of such a table into the
 * deal's tags. ParseScoreTable splits a table into header names and blank-separated rows, and
 * ReadPairList collects the ranking's pairs with their names and percentage. ApplyScoreTable finds
 * the fixed player's row by name, or by the ID of the pair that holds the name, then fills
 * contract, declarer, result, scores, lead, play and seat names. A column's meaning comes from
 * ScoreColumnIndex, which maps each header name to its place in kScoreColumnNames, so each
 * ScoreColumn value must equal its name's place there. The pair list must be read first for ID
 * columns and bye rows to yield names and percentages.
 */
#include "files/score_table.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "model/ascii_text.h"
#include "model/bids.h"
#include "model/hands.h"
#include "model/scoring.h"

namespace zarvo::files {

namespace {

using model::EqualNoCase;
using model::LowerAscii;
using model::ReadInt;
using model::ReadNumber;
using model::SplitAt;
using model::Trim;
using model::UpperAscii;
using model::handtype;
using model::TBid;

// Writes one number with a printf format such as "%5.2f"; output longer than the 63 characters the
// buffer holds is cut off.
std::string Format(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

/// A score-table row: values separated by blanks; a quoted value is one value even when it
/// holds blanks (player names), and the quotes go.
std::vector<std::string> SplitRow(std::string_view line) {
  // Example: 7 "A B - C D" 55 gives the three values "7", "A B - C D" and "55". A quote sets any,
  // so "" yields an empty value, and a quote inside a word joins the parts: ab"c d" gives "abc d".
  std::vector<std::string> values;
  std::string current;
  bool inQuotes = false;
  bool any = false;
  for (char c : line) {
    if (c == '"') {
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (any) values.push_back(current);
      current.clear();
      any = false;
    } else if (c != '\r' && c != '\n') {
      current += c;
      any = true;
    }
  }
  // The last value has no blank after it, so it is pushed here.
  if (any) values.push_back(current);
  return values;
}

/// Header names of a table section: "Name\format" separated by ";".
std::vector<std::string> HeaderNames(std::string_view header) {
  std::vector<std::string> names;
  for (const std::string& part : SplitAt(header, ';')) {
    // Without a backslash, find returns npos and substr keeps the whole part, so
    // "Contract\x;Result" gives "Contract" and "Result".
    std::string name = part.substr(0, part.find('\\'));
    names.push_back(Trim(name));
  }
  return names;
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  // Splits on LF only and drops one trailing CR, so CR LF text and LF text give the same lines.
  for (std::string line : SplitAt(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

/// "A - B" names of a pair.
std::vector<std::string> PairNames(std::string_view text) {
  std::vector<std::string> names;
  size_t start = 0;
  while (true) {
    size_t pos = text.find(" - ", start);
    // When no " - " remains, pos is npos and is passed as the length, which takes the rest of the
    // text. "A - B" gives "A" and "B"; text without the separator gives one name, and empty text
    // one empty name.
    names.push_back(Trim(text.substr(start, pos == std::string_view::npos ? pos : pos - start)));
    if (pos == std::string_view::npos) break;
    start = pos + 3;
  }
  return names;
}

// Each ScoreColumn value is the index of its name here; for example, scTotalPercentage (39) is
// "TotalPercentage". Names after "PairID" only make a column known; apart from TotalPercentage,
// nothing below acts on them.
constexpr std::array<std::string_view, 50> kScoreColumnNames = {"Contract",
                                                                "Declarer",
                                                                "Result",
                                                                "Score_NS",
                                                                "Score_EW",
                                                                "MP_NS",
                                                                "MP_EW",
                                                                "IMP_NS",
                                                                "IMP_South",
                                                                "IMP_EW",
                                                                "Lead",
                                                                "Made",
                                                                "Scores",
                                                                "Score",
                                                                "Matchpoints",
                                                                "MP_South",
                                                                "MP_East",
                                                                "Names",
                                                                "Name",
                                                                "Names_NS",
                                                                "Names_EW",
                                                                "PlayerID",
                                                                "PlayerID_North",
                                                                "PlayerID_East",
                                                                "PlayerID_South",
                                                                "PlayerID_West",
                                                                "PairID_NS",
                                                                "PairID_EW",
                                                                "Pairs",
                                                                "Pair",
                                                                "PairID",
                                                                "Section",
                                                                "Rank",
                                                                "Table",
                                                                "NrBoards",
                                                                "Club",
                                                                "Direction",
                                                                "TotalScoreMP",
                                                                "TotalScoreIMP",
                                                                "TotalPercentage",
                                                                "Strata",
                                                                "Place",
                                                                "Pris",
                                                                "HandicapPercentage1",
                                                                "HandicapPercentage2",
                                                                "ScoreHandicap",
                                                                "RankWithoutHcp",
                                                                "TotalScoreMPWithoutHcp",
                                                                "TotalPercentageWithoutHcp",
                                                                "?END?"};

// Enumerators 0 to 30 follow the name list by implicit increment; the two explicit values jump to
// the places of "TotalPercentage" and "?END?".
enum ScoreColumn : int {
  scContract = 0,
  scDeclarer,
  scResult,
  scScoreNS,
  scScoreEW,
  scMPNS,
  scMPEW,
  scIMPNS,
  scIMPSouth,
  scIMPEW,
  scLead,
  scMade,
  scScores,
  scScore,
  scMatchpoints,
  scMPSouth,
  scMPEast,
  scNames,
  scName,
  scNamesNS,
  scNamesEW,
  scPlayerID,
  scPlayerIDNorth,
  scPlayerIDEast,
  scPlayerIDSouth,
  scPlayerIDWest,
  scPairIDNS,
  scPairIDEW,
  scPairs,
  scPair,
  scPairID,
  scTotalPercentage = 39,
  scEnd = 49
};

bool IsNameColumn(int kind) {
  return kind == scNames || kind == scName || kind == scNamesNS || kind == scNamesEW;
}

// Covers indexes 21 to 30, so "Pairs" and "Pair" count as ID columns along with the PlayerID and
// PairID ones.
bool IsIDColumn(int kind) {
  return kind >= scPlayerID && kind <= scPairID;
}

// Returns the first pair whose ID is exactly equal (case matters), so when IDs repeat the first
// pair wins; null when none matches.
const ScorePair* FindPair(const std::vector<ScorePair>& pairs, std::string_view id) {
  for (const ScorePair& pair : pairs) {
    if (pair.id == id) return &pair;
  }
  return nullptr;
}

}  // namespace

int ScoreColumnIndex(std::string_view name) {
  // A linear scan that ignores case. The loop stops before scEnd, so "?END?" itself and any
  // unknown name both give 49.
  for (int i = 0; i < scEnd; ++i) {
    if (EqualNoCase(kScoreColumnNames[i], name)) return i;
  }
  return scEnd;
}

ScoreTable ParseScoreTable(std::string_view text) {
  ScoreTable table;
  std::vector<std::string> lines = Lines(text);
  // The first line is always taken as the header, even when it is empty.
  table.header = HeaderNames(lines[0]);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> values = SplitRow(lines[i]);
    // A row of blanks only gives no values and is dropped, so row indexes need not match line
    // numbers.
    if (!values.empty()) table.rows.push_back(std::move(values));
  }
  return table;
}

bool ReadPairList(std::string_view totalTable, std::vector<ScorePair>& pairs) {
  std::vector<std::string> lines = Lines(totalTable);
  // Pairs is only appended to, never cleared; a table without lines adds nothing and still counts
  // as read.
  if (lines.empty()) return true;
  std::vector<std::string> header = HeaderNames(lines[0]);
  int idColumn = -1;
  int namesColumn = -1;
  int percentColumn = -1;
  // When several columns qualify, the rightmost wins; for example, with both PlayerID and PairID
  // the later column is the ID.
  for (int i = 0; i < static_cast<int>(header.size()); ++i) {
    int kind = ScoreColumnIndex(header[i]);
    if (kind == scPairID || kind == scPlayerID) idColumn = i;
    if (kind == scNames || kind == scName) namesColumn = i;
    if (kind == scTotalPercentage) percentColumn = i;
  }
  // Without an ID column, pairs stays unchanged.
  if (idColumn < 0) return false;
  for (size_t row = 1; row < lines.size(); ++row) {
    std::vector<std::string> values = SplitRow(lines[row]);
    // Rows too short to reach the ID column are skipped; rows too short for names or percentage
    // leave those fields empty.
    if (values.empty() || idColumn >= static_cast<int>(values.size())) continue;
    ScorePair pair;
    pair.id = values[idColumn];
    if (namesColumn >= 0 && namesColumn < static_cast<int>(values.size())) {
      pair.names = PairNames(values[namesColumn]);
    }
    if (percentColumn >= 0 && percentColumn < static_cast<int>(values.size())) {
      pair.percentage = values[percentColumn];
    }
    pairs.push_back(std::move(pair));
  }
  return true;
}

std::array<std::string, 4> RowSeatNames(const ScoreTable& table, const std::vector<std::string>& row,
                                        const std::vector<ScorePair>& pairs) {
  // kinds[c] is the known-column index of header c; values past the header's length are ignored by
  // the loop below.
  std::vector<int> kinds;
  for (const std::string& name : table.header) kinds.push_back(ScoreColumnIndex(name));
  std::array<std::string, 4> names;
  // Gives the first name to seat a and the second to seat b, and ignores any further names; a
  // later column overwrites an earlier one.
  auto setPair = [&](handtype a, handtype b, const std::vector<std::string>& pair) {
    if (!pair.empty()) names[a] = pair[0];
    if (pair.size() > 1) names[b] = pair[1];
  };
  for (size_t c = 0; c < kinds.size() && c < row.size(); ++c) {
    const std::string& v = row[c];
    // Every value is looked up, but the pair is used only by the ID cases.
    const ScorePair* pair = FindPair(pairs, v);
    switch (kinds[c]) {
      case scNamesNS:
        setPair(model::North, model::South, PairNames(v));
        break;
      case scNamesEW:
        setPair(model::East, model::West, PairNames(v));
        break;
      case scPairIDNS:
        if (pair) setPair(model::North, model::South, pair->names);
        break;
      case scPairIDEW:
        if (pair) setPair(model::East, model::West, pair->names);
        break;
      case scPlayerIDNorth:
      case scPlayerIDEast:
      case scPlayerIDSouth:
      case scPlayerIDWest:
        // The four PlayerID seat kinds are consecutive (22 to 25) in North, East, South, West
        // order, so subtracting scPlayerIDNorth gives seat index 0 to 3; only the pair's first
        // name is used.
        if (pair && !pair->names.empty()) names[kinds[c] - scPlayerIDNorth] = pair->names[0];
        break;
      default:
        break;
    }
  }
  return names;
}

std::string FixedPlayerPairID(const std::vector<ScorePair>& pairs, std::string_view fixed) {
  std::string fixedID;
  // An empty name returns "" at once, so it never matches a pair with an empty name.
  if (fixed.empty()) return fixedID;
  for (const ScorePair& pair : pairs) {
    for (const std::string& name : pair.names) {
      // The loops do not stop at a match, so the last pair holding the name wins.
      if (EqualNoCase(name, fixed)) fixedID = pair.id;
    }
  }
  return fixedID;
}

void ApplyScoreTable(const ScoreTable& table, const char* percentFormat, std::string_view fixed,
                     const std::vector<ScorePair>& pairs, GameRow& tags, int& tricks,
                     ScoreTableView view) {
  // The members of view refer to the caller's vectors, so these writes land in the caller's
  // storage even though view is passed by value.
  view.columns = table.header;
  view.rows.clear();
  view.fixedPlayerRow.clear();
  std::vector<int> kinds;
  for (const std::string& name : table.header) kinds.push_back(ScoreColumnIndex(name));

  std::string fixedLower = LowerAscii(fixed);
  const std::string fixedID = FixedPlayerPairID(pairs, fixed);

  const std::vector<std::string>* match = nullptr;
  for (const std::vector<std::string>& values : table.rows) {
    std::string line;
    // Joins values with single blanks; the quotes SplitRow removed are not restored.
    for (const std::string& v : values) line += (line.empty() ? "" : " ") + v;
    view.rows.push_back(line);
    // Every row is listed, but without a fixed player no row is searched, and the function returns
    // after the loop with fixedPlayerRow empty.
    if (fixed.empty()) continue;
    for (size_t c = 0; c < values.size() && c < kinds.size(); ++c) {
      bool hit = false;
      // Name columns match by substring without regard to case: fixed "ab" matches "X Ab - Y". ID
      // columns need exact equality with the fixed player's pair ID, and never match when the name
      // is in no pair.
      if (IsNameColumn(kinds[c])) {
        hit = LowerAscii(values[c]).find(fixedLower) != std::string::npos;
      } else if (IsIDColumn(kinds[c])) {
        hit = !fixedID.empty() && values[c] == fixedID;
      }
      if (hit) {
        match = &values;  // the last matching row is used
        break;
      }
    }
  }
  if (!match) return;
  const std::vector<std::string>& row = *match;
  view.fixedPlayerRow = row;

  // Returns the first column of that kind in the row; null when the header has no such column or
  // the row is too short to reach it.
  auto value = [&](int kind) -> const std::string* {
    for (size_t c = 0; c < kinds.size() && c < row.size(); ++c) {
      if (kinds[c] == kind) return &row[c];
    }
    return nullptr;
  };

  if (const std::string* v = value(scContract)) {
    std::string contract = *v;
    // A contract starting with a digit gets "!" after the level ("4S" becomes "4!S"); one that
    // already holds "!" or starts otherwise is kept as is.
    if (!contract.empty() && contract.find('!') == std::string::npos &&
        std::isdigit(static_cast<unsigned char>(contract[0]))) {
      contract.insert(1, "!");
    }
    tags[gcContract] = contract;
  }
  if (const std::string* v = value(scDeclarer)) tags[gcDeclarer] = Trim(*v);
  if (const std::string* v = value(scResult)) {
    tags[gcResult] = *v;
    // The number is clamped to 0..13, so a value above 13 gives 13.
    tricks = std::clamp(ReadInt(*v, 0), 0, 13);
  }
  bool bye = false;
  if (const std::string* v = value(scScoreNS)) {
    // A "bye" score, in any case, stops the recomputation of the score below and lets the pair
    // list's percentage replace the computed one.
    bye = EqualNoCase(*v, "bye");
    tags[gcScore] = *v;
    // A Score_NS of "-" takes the EW score with a minus sign: EW "420" gives "-420".
    if (*v == "-") {
      if (const std::string* ew = value(scScoreEW)) tags[gcScore] = "-" + *ew;
    }
  }
  const std::string* mpNS = value(scMPNS);
  // MP_South and MP_East are used when MP_NS and MP_EW are missing.
  if (!mpNS) mpNS = value(scMPSouth);
  const std::string* mpEW = value(scMPEW);
  if (!mpEW) mpEW = value(scMPEast);
  if (mpNS) tags[gcScoreMP] = *mpNS;
  if (mpNS && mpEW) {
    double ns = 0;
    double ew = 0;
    ReadNumber(*mpNS, ns);
    ReadNumber(*mpEW, ew);
    // The NS share of both matchpoint values: NS 7 and EW 3 give 70, written "70.00" with "%5.2f".
    // When both are zero, 0 is written to avoid dividing by zero.
    double percent = ns + ew > 0 ? ns * 100 / (ns + ew) : 0;
    tags[gcScorePercentage] = Format(percentFormat, percent);
  }
  if (const std::string* v = value(scIMPNS)) tags[gcScoreIMP] = *v;
  if (const std::string* v = value(scLead)) tags[gcLead] = *v;

  const std::array<std::string, 4> names = RowSeatNames(table, row, pairs);
  // For a bye, the fixed pair's TotalPercentage replaces the percentage computed above, but only
  // when that pair has one.
  if (bye && !fixedID.empty()) {
    if (const ScorePair* pair = FindPair(pairs, fixedID); pair && !pair->percentage.empty()) {
      tags[gcScorePercentage] = pair->percentage;
    }
  }

  // The score follows from the row's contract and result.
  handtype declarer = model::SeatFromStr(UpperAscii(tags[gcDeclarer]));
  // Only a lead of exactly two characters becomes the play tag, prefixed with the seat NextSeat
  // gives for declarer and a comma.
  if (tags[gcLead].size() == 2) {
    tags[gcPlay] = model::HandtoStr(model::NextSeat(declarer)) + "," + tags[gcLead];
  }
  // Reads the tag written above, so the contract parsed is the one with "!" inserted.
  std::string contractText = tags[gcContract];
  TBid contract = model::StrToBid(contractText);
  // Unless the row is a bye, a contract bid or a pass has its score recomputed from contract,
  // declarer, tricks and the deal's vulnerability tag, replacing the table's Score_NS value; any
  // other contract text keeps the table's score.
  if (!bye && (model::IsContractBid(contract) || contract == model::kBidPass)) {
    int score =
        model::ContractScore(contract, declarer, tricks,
                             model::IsVulnerable(model::VulFromStr(tags[gcVulnerable]), declarer));
    tags[gcScore] = std::to_string(score);
  }
  // Only seats the row names are overwritten; the other seats keep their tags.
  for (int seat = 0; seat < 4; ++seat) {
    static constexpr std::array<int, 4> kSeatColumn = {gcNorth, gcEast, gcSouth, gcWest};
    if (!names[seat].empty()) tags[kSeatColumn[seat]] = names[seat];
  }
}

}  // namespace zarvo::files

/*
 * Builds the Player table, one row per Game deal seen from a bottom seat. MakePlayerRow finds that
 * seat (the named player's seat, or each deal's declarer for BottomSeat 5), classifies the deal
 * from it, and fills names rotated from the seat. Scores are negated when the seat is East or
 * West. SetupScoreboard runs the solver steps first (CompleteDDTables, then JudgeOpeningLeads) and
 * returns on an abort; FinishScoreboard then pairs the tables and calls BuildPlayerTable.
 * BuildPlayerTable reads every deal into one reused TFillRecord and inserts the rows through one
 * prepared statement. It then gives byes the average, stores the version, compacts the file and
 * resets the session's list query. PlayerNameCounts and RenamePlayer work on the Game seat names.
 */
#include "analysis/player_table.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "analysis/classification.h"
#include "analysis/fixed_player.h"
#include "files/file_session.h"
#include "files/game_columns.h"
#include "files/score_table.h"
#include "files/sqlite_db.h"
#include "host/tr.h"
#include "model/scoring.h"

namespace zarvo::analysis {

namespace {

constexpr const char* kCreatingStatus = host::TrNoop("Creating Player Table");
// Invalid records are all counted, but a message is shown only for the first three.
constexpr int kInvalidShown = 3;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// An empty tag and "?" both count as not set.
bool Unset(const std::string& tag) { return tag.empty() || tag == "?"; }

std::string WithoutBangs(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '!'), text.end());
  return text;
}

// A positive value gets a plus sign: 3 gives "+3", -2 gives "-2", and 0 gives "0".
std::string Signed(int value) { return (value > 0 ? "+" : "") + std::to_string(value); }

// The seat the deal is seen from and whether that is the fixed player's (FP), by BottomSeat.
TFixedPlayerSeat SeenFrom(const files::TFillRecord& record, int bottomSeat,
                          const std::string& fixedPlayer) {
  // In declarer mode the seat is always found, and it is the declarer's seat.
  if (bottomSeat == kBottomDeclarer) return {true, record.Declarer};
  return FindFixedPlayer(PlayerNames(record), fixedPlayer);
}

// Partner is seat+2, Opp1 is seat+1 and Opp2 is seat+3, wrapped by % 4. For West (3) that gives
// partner East (1), Opp1 North (0) and Opp2 South (2). FP is the seat plus one, so 1..4 stand for
// North..West; when the player is not found it is 0, and the names are shown as if from South.
void FillNames(const files::TFillRecord& record, const TFixedPlayerSeat& found, PlayerRow& row) {
  static constexpr std::array<int, 4> kNameColumn = {files::gcNorth, files::gcEast,
                                                     files::gcSouth, files::gcWest};
  auto name = [&](int seat) { return record.Tag(kNameColumn[seat % 4]); };
  if (!found.found) {
    row[pcBottom] = name(model::South);
    row[pcPartner] = name(model::North);
    row[pcOpp1] = name(model::East);
    row[pcOpp2] = name(model::West);
    row[pcFP] = "0";
    return;
  }
  row[pcBottom] = name(found.seat);
  row[pcPartner] = name(found.seat + 2);
  row[pcOpp1] = name(found.seat + 1);
  row[pcOpp2] = name(found.seat + 3);
  row[pcFP] = std::to_string(found.seat + 1);
}

bool Flip(int bottomSeat, const TFixedPlayerSeat& found) {
  // A fixed seat 0..3 decides by itself: it flips when it is odd (East or West). Otherwise the
  // found seat decides, and a deal whose player was not found is never flipped.
  if (bottomSeat >= 0 && bottomSeat <= 3) return bottomSeat % 2 == 1;
  return found.found && found.seat % 2 == 1;
}

void FillUnplayed(bool bye, PlayerRow& row) {
  row[pcFPResult] = "-";
  // A bye keeps the text "Bye" in FPScore; FixByes later finds its rows by that text.
  row[pcFPScore] = bye ? "Bye" : "-";
  row[pcFPParScore] = "-";
  row[pcFPVsPar] = "-";
  row[pcDDBidding] = VerdictCode(kNoVerdict);
  row[pcDDPlay] = "-";
  row[pcDecAdv] = "0";
}

void FillScores(const files::TFillRecord& record, bool flip, PlayerRow& row) {
  const std::string result = WithoutBangs(record.ResultText);
  // Exclamation marks are removed, and a result shorter than two characters is shown as "-".
  row[pcFPResult] = result.size() < 2 ? "-" : result;
  // Both the score and the par below are negated under the same flip, so the difference used for
  // vs-par has a consistent sign.
  const int score = flip ? -record.Score : record.Score;
  row[pcFPScore] = std::to_string(score);
  // A par not yet known is no par of 0.
  if (Unset(record.Tag(files::gcOptimumScore))) {
    row[pcFPParScore] = "-";
    row[pcFPVsPar] = "-";
    return;
  }
  const int par = flip ? -record.ParScore : record.ParScore;
  row[pcFPParScore] = std::to_string(par);
  // The vs-par value is the score-minus-par difference converted to IMPs by model::IMPsFromDiff.
  row[pcFPVsPar] = std::to_string(model::IMPsFromDiff(score - par));
}

void FillDoubleDummy(const files::TFillRecord& record, const TClassification& classification,
                     int seat, PlayerRow& row) {
  // A verdict below 0 means there is none: DDPlay stays "-" and DecAdv stays "0".
  const int verdict = CodeValue(classification.codes, tfcDDBidding);
  row[pcDDBidding] = VerdictCode(verdict);
  row[pcDDPlay] = "-";
  row[pcDecAdv] = "0";
  if (verdict < 0) return;
  const bool passedOut = record.Contract == model::kBidPass;
  // The advantage is the tricks taken minus the double-dummy tricks for the declarer in that
  // strain. For example, 10 taken against a table value of 9 gives +1. A passed-out deal gives 0.
  const int advantage =
      passedOut ? 0 : record.Tricks - record.DDTable[record.Declarer][record.Strain];
  row[pcDecAdv] = std::to_string(advantage);
  // The advantage is kept when the declarer sits on the bottom seat's side (same parity) and
  // negated otherwise. For example, with the declarer East and the seat South, +1 becomes -1.
  const bool ourContract = record.Declarer % 2 == seat % 2;
  const int ours = ourContract ? advantage : -advantage;
  // DDPlay is shown only for a played contract with a non-zero gain of at most 13 tricks either
  // way; otherwise it stays "-".
  if (!passedOut && ours != 0 && std::abs(ours) <= 13) row[pcDDPlay] = Signed(ours);
}

// The '%' is removed before parsing, and text that std::stod cannot parse counts as 0.
double NumberOf(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '%'), text.end());
  try {
    return std::stod(text);
  } catch (const std::exception&) {
    return 0;
  }
}

void InsertRow(files::Statement& insert, const PlayerRow& row) {
  insert.BindID(1, row[pcIDNo]);
  // IDNo is bound through BindID as parameter 1; the other fourteen columns are bound as text to
  // parameters 2..15, in tPlayerColumn order.
  for (int k = 1; k < kPlayerColumnCount; ++k) insert.Bind(k + 1, row[k]);
  insert.Run();
}

// A deal the solver cannot read is marked and skipped; RecalcDD stops at the fifth such deal
// as if the user had pressed Escape, so the completion is run again until it ends for
// another reason. Each pass marks the deals it failed on, so the next one starts past them.
dd::RecalcSummary CompleteDDTables(files::TBDB& db, dd::SolverClient& solver, bool progress) {
  const dd::DDTableFunctions functions = dd::FromClient(solver);
  dd::RecalcSummary total = dd::RecalcDD(db, functions, progress);
  // The loop repeats only while the previous pass stopped with at least five deal errors. Each
  // pass's counts are added to the total, and the total's aborted flag is taken from the last
  // pass.
  for (dd::RecalcSummary pass = total; pass.aborted && pass.dealErrors >= 5;) {
    pass = dd::RecalcDD(db, functions, progress);
    total.dealsSolved += pass.dealsSolved;
    total.tablesWritten += pass.tablesWritten;
    total.parsWritten += pass.parsWritten;
    total.dealErrors += pass.dealErrors;
    total.libraryCalls += pass.libraryCalls;
    total.failedCalls += pass.failedCalls;
    total.aborted = pass.aborted;
    if (pass.dealErrors == 0) break;
  }
  return total;
}

}  // namespace

const std::array<std::string, kPlayerColumnCount>& PlayerColumnTitles() {
  // The order matches tPlayerColumn and the fifteen values of the INSERT statement.
  static const std::array<std::string, kPlayerColumnCount> kTitles = {
      "IDNo",    "Bottom",    "Partner", "Opp1", "Opp2",        "FPResult", "FPScore", "FPIMPs",
      "FPParScore", "FPVsPar", "DDBidding", "DDPlay", "FP",  "FilterCodes", "DecAdv"};
  return kTitles;
}

TPlayerDeal MakePlayerRow(const files::TFillRecord& record, int bottomSeat,
                          const std::string& fixedPlayer) {
  TPlayerDeal deal;
  PlayerRow& row = deal.row;
  row[pcIDNo] = record.ID;
  const std::string score = Lower(record.Tag(files::gcScore));
  // A bye is recognised from the Score tag in any letter case.
  deal.bye = score == "bye";
  const TFixedPlayerSeat found = SeenFrom(record, bottomSeat, fixedPlayer);
  // A deal whose player was not found is seen from South.
  deal.seat = found.found ? found.seat : model::South;
  const TClassification classification = ClassifyDeal(record, deal.seat);
  deal.contractError = classification.contractError;
  deal.undecided = classification.verdict.undecided;
  row[pcFilterCodes] = classification.codes;
  FillNames(record, found, row);
  deal.flip = Flip(bottomSeat, found);
  // Matchpoint deals show a percentage and IMP deals show an IMP score; both are converted under
  // the same flip.
  row[pcFPIMPs] = record.MatchPoints ? model::GetMPandStr(record.Percentage, deal.flip)
                                     : model::GetIMPandStr(record.IMPScore, deal.flip);
  const std::string& contract = record.Tag(files::gcContract);
  // A deal with no score, or with a contract of "-" or "?", gets the unplayed values, and
  // double-dummy play is not filled for it.
  if (Unset(score) || contract == "-" || contract == "?") {
    FillUnplayed(deal.bye, row);
    return deal;
  }
  FillScores(record, deal.flip, row);
  FillDoubleDummy(record, classification, deal.seat, row);
  return deal;
}

std::string FixByes(files::TBridgeINI& session) {
  files::SqliteDb& db = session.Db();
  double sum = 0;
  int count = 0;
  {
    // Bye rows and unplayed rows ('-') are left out of the average.
    files::Statement st =
        db.Prepare("SELECT FPIMPs FROM Player WHERE FPScore <> 'Bye' AND FPScore <> '-'");
    while (st.Step()) {
      sum += NumberOf(st.Text(0));
      ++count;
    }
  }
  if (count == 0) return "";
  char text[32];
  // The average is written with two decimals; for example, rows of 52% and 47.5% give "49.75".
  std::snprintf(text, sizeof text, "%.2f", sum / count);
  const std::string average = text;
  // Player rows get the average with a '%' ("49.75%"), and Game ScorePercentage gets it without.
  db.Prepare("UPDATE Player SET FPIMPs = ?1 WHERE FPScore = 'Bye'").Bind(1, average + "%").Run();
  db.Prepare("UPDATE Game SET ScorePercentage = ?1 WHERE upper(Score) = 'BYE'")
      .Bind(1, average)
      .Run();
  return average;
}

PlayerTableSummary BuildPlayerTable(files::TBridgeINI& session, int bottomSeat,
                                    const std::string& fixedPlayer,
                                    const PlayerTableHooks& hooks, bool progress) {
  PlayerTableSummary summary;
  app::AppState& app = session.App();
  // The table is created empty first, so rows from an earlier build do not remain.
  session.CreatePlayerTable();
  files::SqliteDb& db = session.Db();
  // An unset Scoring is written as IMP into Game itself before any deal is read.
  db.Exec("UPDATE Game SET Scoring='IMP' WHERE Scoring='' OR Scoring='?'");
  std::vector<std::string> ids;
  {
    files::Statement st = db.Prepare("SELECT ID FROM Game WHERE ID > 0 ORDER BY ID ASC");
    while (st.Step()) ids.push_back(st.Text(0));
  }
  summary.deals = static_cast<int>(ids.size());
  const std::string status = host::Tr(kCreatingStatus) + "  -  " + fixedPlayer;
  // INSERT OR REPLACE replaces the earlier row when an IDNo repeats.
  files::Statement insert = db.Prepare(
      "INSERT OR REPLACE INTO Player VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15)");
  // One record is reused for every deal; its PtType is read from the Data row "0" (default 0)
  // before the loop.
  files::TFillRecord record(app);
  record.PtType = std::atoi(session.FetchData("0", "PtType", "0").c_str());
  // The flag is cleared first so that an Escape left over from an earlier step does not stop the
  // build at once.
  app.abort = false;
  int position = 0;
  for (const std::string& id : ids) {
    if (progress) app.host.SetProgress(position++, summary.deals, status);
    // Events are processed before each deal so that Escape can set the flag. The flag is checked
    // before the next deal is read, and the rows already written stay.
    app.host.ProcessEvents();
    if (app.abort) {
      summary.aborted = true;
      break;
    }
    session.ReadDeal(id, record, false);
    if (!record.Valid) {
      if (++summary.invalid <= kInvalidShown) {
        app.host.ShowMessage(host::Fill(host::Tr("Invalid game record on # %1"), {id}));
      }
      continue;
    }
    const TPlayerDeal deal = MakePlayerRow(record, bottomSeat, fixedPlayer);
    if (deal.contractError) app.host.ShowMessage(host::Tr("final contract error"));
    if (deal.undecided) app.host.ShowMessage(UndecidedMessage(id));
    InsertRow(insert, deal.row);
    ++summary.rows;
    // FP "0" means the fixed player was not found in this deal.
    if (deal.row[pcFP] != "0") ++summary.fixedPlayerDeals;
    if (deal.row[pcFPScore] == "Bye") ++summary.byes;
  }
  if (progress) app.host.SetProgress(summary.deals, summary.deals, status);
  // FixByes runs only when at least one row was a bye.
  if (summary.byes > 0) FixByes(session);
  session.SetData("0", "Version", ZARVO_VERSION_TEXT);
  session.Compact();
  // The session's list goes back to all deals with no bound values.
  session.IDListSQL = files::kDefaultIDListSQL;
  session.IDListParams.clear();
  session.HasPlayerTable = true;
  if (hooks.reloadDealList) hooks.reloadDealList();
  if (hooks.clearStatistics) hooks.clearStatistics();
  return summary;
}

std::string BuiltForName(int bottomSeat, const std::string& fixedPlayer) {
  return bottomSeat == kBottomDeclarer ? "Declarer" : fixedPlayer;
}

ScoreboardSummary SetupScoreboard(files::TBridgeINI& session, dd::SolverClient& solver,
                                  int bottomSeat, const std::string& fixedPlayer,
                                  const PlayerTableHooks& hooks, bool progress) {
  ScoreboardSummary summary;
  app::AppState& app = session.App();
  // The fixed player is stored in the file before any solver step runs.
  session.SetFixedPlayer(fixedPlayer, true);
  if (progress) app.host.SetProgress(0, 1, host::Tr("Calculating DD Results"));
  summary.recalc = CompleteDDTables(session, solver, progress);
  summary.aborted = summary.recalc.aborted;
  // An aborted solver step returns before FinishScoreboard, so the Player table is not rebuilt.
  if (summary.aborted) return summary;
  if (progress) app.host.SetProgress(0, 1, host::Tr("Calculating DD Leads"));
  summary.leads = JudgeOpeningLeads(session, solver, progress);
  summary.aborted = summary.leads.aborted;
  if (summary.aborted) return summary;
  FinishScoreboard(session, bottomSeat, fixedPlayer, hooks, progress, summary);
  return summary;
}

void FinishScoreboard(files::TBridgeINI& session, int bottomSeat, const std::string& fixedPlayer,
                      const PlayerTableHooks& hooks, bool progress, ScoreboardSummary& summary) {
  app::AppState& app = session.App();
  // builtFor is set before the build, so it is filled in even when the build is then stopped.
  summary.builtFor = BuiltForName(bottomSeat, fixedPlayer);
  if (progress) {
    app.host.SetProgress(0, 1, std::string(kCreatingStatus) + "  -  " + fixedPlayer);
  }
  summary.pairing = PairTables(session);
  if (hooks.clearCachedHands) hooks.clearCachedHands();
  summary.table = BuildPlayerTable(session, bottomSeat, fixedPlayer, hooks, progress);
  summary.aborted = summary.table.aborted;
}

namespace {

using NameCounts = std::map<std::string, std::pair<std::string, int>>;

// Adds count to a name, one entry without regard to case, spelled as first met.
void CountName(NameCounts& counts, const std::string& name, int count) {
  if (name.empty() || name == "?") return;
  // Entries are keyed by the lower-case name. A later spelling that differs only in case adds to
  // the first entry's count and keeps the first spelling.
  auto [it, added] = counts.try_emplace(Lower(name), name, 0);
  it->second.second += count;
}

// The players of the deals' score tables (pairs split at " - "), each counted once per deal
// whose table has a row of theirs. False when no deal has a score table.
bool CountScoreTableNames(files::TBridgeINI& session, NameCounts& counts) {
  std::vector<files::ScorePair> pairs;
  {
    files::Statement st = session.Db().Prepare(
        "SELECT Value FROM Data WHERE lower(Key) = 'totalscoretable' ORDER BY ID LIMIT 1");
    // The pair list comes from the lowest-ID totalscoretable row and is used to resolve seat names
    // in each deal's rows.
    if (st.Step()) files::ReadPairList(st.Text(0), pairs);
  }
  files::Statement st = session.Db().Prepare(
      "SELECT ID, Value FROM Data WHERE lower(Key) = 'scoretable' AND ID > 0 ORDER BY ID");
  bool any = false;
  while (st.Step()) {
    // The result is true as soon as any scoretable row exists, even one whose table yields no
    // names.
    any = true;
    const files::ScoreTable table = files::ParseScoreTable(st.Text(1));
    // Names are first gathered per deal, so a player who has several rows in one table counts once
    // for that deal.
    NameCounts deal;
    for (const std::vector<std::string>& row : table.rows) {
      for (const std::string& name : files::RowSeatNames(table, row, pairs)) {
        CountName(deal, name, 1);
      }
    }
    for (const auto& [key, entry] : deal) CountName(counts, entry.first, 1);
  }
  return any;
}

void CountGameNames(files::TBridgeINI& session, NameCounts& counts) {
  // Counts from the four seat columns are added together; for example, a name that sits North in 3
  // deals and South in 2 counts 5.
  for (const char* column : {"North", "East", "South", "West"}) {
    files::Statement st = session.Db().Prepare(
        std::string("SELECT ") + column + ", count(ID) AS num FROM Game WHERE " + column +
        " <> '' GROUP BY " + column + " ORDER BY num DESC");
    while (st.Step()) CountName(counts, st.Text(0), static_cast<int>(st.Int(1)));
  }
}

}  // namespace

std::vector<std::pair<std::string, int>> PlayerNameCounts(files::TBridgeINI& session) {
  NameCounts counts;
  // The Game columns are read only when no deal has a score table.
  if (!CountScoreTableNames(session, counts)) CountGameNames(session, counts);
  std::vector<std::pair<std::string, int>> names;
  for (auto& [key, entry] : counts) names.push_back(entry);
  // The sort puts the highest count first and breaks ties by name in descending byte order.
  std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first > b.first;
  });
  return names;
}

std::string RenamePlayer(files::TBridgeINI& session, const std::string& current,
                         const std::string& renamed) {
  if (current.empty() || renamed.empty()) return "Please insert both Current and New Names";
  int count = 0;
  for (const char* column : {"North", "East", "South", "West"}) {
    const std::string where = std::string(" WHERE ") + column + " = ?1";
    files::Statement counter =
        session.Db().Prepare(std::string("SELECT count(ID) FROM Game") + where);
    counter.Bind(1, current);
    // Each column's matches are counted before that column is updated, so the total is the number
    // of seat entries that were changed.
    if (counter.Step()) count += static_cast<int>(counter.Int(0));
    session.Db()
        .Prepare(std::string("UPDATE Game SET ") + column + " = ?2" + where)
        .Bind(1, current)
        .Bind(2, renamed)
        .Run();
  }
  // The four updates are committed together after the last column.
  session.Commit();
  std::string quoted = renamed;
  // Each single quote is doubled, so "a'b" becomes "a''b". The search resumes two characters after
  // the match, past the inserted pair.
  for (size_t at = quoted.find('\''); at != std::string::npos; at = quoted.find('\'', at + 2)) {
    quoted.insert(at, "'");
  }
  return std::to_string(count) + " name records now = '" + quoted + "'";
}

}  // namespace zarvo::analysis

/*
 * Builds the team-match view of a session: PairTables gives each unpaired IMP deal a partner (the
 * closest ID holding the same deal text) and writes the IMP swing into Game, ListMatches and
 * MatchOfDeal pick a match by its date and event, and FillTeamCard lays a match out with one row
 * per board. Each row holds the open and closed room results, and a par result can replace one
 * room; GetTotals then adds IMP columns, totals and the strip's closing rows. The internal
 * column's mark tells board rows from carry-over, spacer and totals rows, and every later pass
 * (PlacePar, GetTotals, TeamCsvText) steps through the board rows in the same order as the
 * per-board vectors. TeamCsvText and SaveTeamCsv export the card.
 */
#include "analysis/team_scores.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "app/app_state.h"
#include "files/deal_record.h"
#include "files/file_session.h"
#include "files/sqlite_db.h"
#include "host/tr.h"
#include "host/ui_host.h"
#include "model/ascii_text.h"
#include "model/scoring.h"

namespace zarvo::analysis {

namespace fs = std::filesystem;

namespace {

// A match's key is date, this separator, then event; MatchOfDeal rebuilds it the same way to find
// a deal's match, so the two must stay identical.
constexpr const char* kMatchSeparator = "   -   ";
constexpr const char* kCsvSeparator = "  -  ";

// Marks in the internal column: a board row, a board row without par, the totals row.
constexpr const char* kBoardRow = "B";
constexpr const char* kNoParRow = "N";
// Carry-over rows and the blank spacer row carry no mark, so every pass that looks only for these
// marks skips them.
constexpr const char* kTotalsRow = "T";

// Reads the leading digits only: "12a" gives 12, and an ID with no leading number gives 0.
long long IdNumber(const std::string& id) {
  return std::strtoll(id.c_str(), nullptr, 10);
}

bool IsMissingText(const std::string& text) {
  return text.empty() || text == "?";
}

// An empty score is read as "0" rather than passed on empty.
int NorthSouthScore(const std::string& score) {
  return files::TFillRecord::ScoreFromTextInt(score.empty() ? "0" : score);
}

// Deal text -> IDs of the deals holding it, in ID order; deals without one alone.
struct DealGroups {
  // IDs are appended in ascending order because the query sorts by ID, so each list stays sorted.
  std::unordered_map<std::string, std::vector<std::string>> byDeal;
  std::unordered_map<std::string, std::string> dealOf;
  // Holds every deal, even one without deal text, so a deal's score can be read whenever it is
  // pending or chosen as a partner.
  std::unordered_map<std::string, int> scoreOf;
};

// A deal whose text is empty or "?" gets a score but no group; PairTables then finds no partner
// for it.
DealGroups ReadDealGroups(files::SqliteDb& db) {
  DealGroups groups;
  files::Statement st = db.Prepare("SELECT ID, Deal, Score FROM Game ORDER BY ID ASC");
  while (st.Step()) {
    const std::string id = st.Text(0);
    const std::string deal = st.Text(1);
    groups.scoreOf[id] = NorthSouthScore(st.Text(2));
    if (IsMissingText(deal)) continue;
    groups.dealOf[id] = deal;
    groups.byDeal[deal].push_back(id);
  }
  return groups;
}

bool IsRoom(const std::string& room, const char* name) {
  return model::EqualNoCase(model::Trim(room), name);
}

std::string RemoveEscapes(std::string text) {
  std::erase(text, '!');
  return text;
}

// A field of a CSV line: quoted when it holds a separator, a quote or a line end.
std::string CsvField(const std::string& text) {
  // Quotes are doubled inside the quoted field: a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A score cell as a number (empty and text count 0).
int CellScore(const std::string& cell) {
  return model::ReadInt(cell, 0);
}

struct BoardPar {
  bool known = false;
  std::string text;
  model::handtype declarer = model::North;
  int score = 0;
};

// Puts a result into the room's columns: the contract by its declarer's side, the score
// (when there is one) into North-South's column when positive, else East-West's, negated.
void PlaceResult(TeamRow& row, int room, const std::string& text, bool scored,
                 model::handtype declarer, int nsScore) {
  // Each room has four columns from base: NS contract, NS score, EW contract, EW score. For
  // example, nsScore -420 puts "420" in the EW score column. A score of 0 also lands there, as
  // "0".
  const int base = room == 0 ? tcOpenNSContract : tcClosedNSContract;
  const bool eastWest = declarer == model::East || declarer == model::West;
  row[base + (eastWest ? 2 : 0)] = text;
  if (!scored) return;
  if (nsScore > 0) {
    row[base + 1] = std::to_string(nsScore);
  } else {
    row[base + 3] = std::to_string(-nsScore);
  }
}

// Results "-" and "Pass" place only the text, with no score.
bool HasScore(const std::string& resultText) {
  return resultText != "-" && resultText != "Pass";
}

// The room a deal goes to: its Room when that is free, else the free one (open first).
int ChooseRoom(const TeamRow& row, const std::string& room) {
  // With the named room taken, the deal falls to the other free room: Room "Closed" with closed
  // filled and open free returns 0. It returns -1 when both rooms already hold a deal.
  const bool openFree = row[tcOpenID].empty();
  const bool closedFree = row[tcClosedID].empty();
  if (IsRoom(room, "Closed") && closedFree) return 1;
  if (IsRoom(room, "Open") && openFree) return 0;
  if (openFree && !IsRoom(room, "Closed")) return 0;
  if (closedFree) return 1;
  return openFree ? 0 : -1;
}

// Only the first match decides. Seats index players as North, South, East, West, so seat < 2 is
// North-South. Team 0 is open North-South plus closed East-West; for example, the player sitting
// East in the closed room gives team 0.
void NoteFixedTeam(TTeamCard& card, int room, const std::string& fixedPlayer) {
  if (card.fixedTeam >= 0 || IsMissingText(fixedPlayer)) return;
  const auto& names = card.names[room];
  for (int seat = 0; seat < 4; ++seat) {
    if (!model::EqualNoCase(names[seat], fixedPlayer)) continue;
    const bool northSouth = seat < 2;
    card.fixedTeam = (northSouth == (room == 0)) ? 0 : 1;
    return;
  }
}

void NoteTeams(TTeamCard& card, int room, const files::TFillRecord& record) {
  const std::string ns = record.DataValue("TeamNS");
  const std::string ew = record.DataValue("TeamEW");
  // Team 0 is open North-South and closed East-West, so the room decides which team each Data
  // value names. The first non-missing name is kept.
  const int first = room == 0 ? 0 : 1;
  if (card.teams[first].empty() && !IsMissingText(ns)) card.teams[first] = ns;
  if (card.teams[1 - first].empty() && !IsMissingText(ew)) card.teams[1 - first] = ew;
}

// The par result into the columns of the room the par view replaces.
void PlacePar(TTeamCard& card, const std::vector<BoardPar>& pars) {
  // OpenVsPar replaces the closed room (1), any other par view the open room. Precondition: pars
  // has one entry per board row, in row order, as FillTeamCard appends them together.
  const int replaced = card.view == TTeamView::OpenVsPar ? 1 : 0;
  const int base = replaced == 0 ? tcOpenNSContract : tcClosedNSContract;
  size_t board = 0;
  for (TeamRow& row : card.rows) {
    if (row[tcInternal] != kBoardRow) continue;
    for (int k = 0; k < 4; ++k) row[base + k].clear();
    row[replaced == 0 ? tcOpenID : tcClosedID].clear();
    const BoardPar& par = pars[board++];
    if (!par.known) {
      // A board without par is marked N so GetTotals shows "-" for its IMPs.
      row[tcInternal] = kNoParRow;
      continue;
    }
    PlaceResult(row, replaced, par.text, par.text != "Pass", par.declarer, par.score);
  }
  card.names[replaced] = {};
}

}  // namespace

std::array<std::string, 11> TeamColumnTitles(TTeamView view) {
  // The replaced room is titled "Par", so the titles follow the card's view.
  const std::string open = view == TTeamView::ClosedVsPar ? host::Tr("Par") : host::Tr("Open");
  const std::string closed =
      view == TTeamView::OpenVsPar ? host::Tr("Par") : host::Tr("Closed");
  const std::string score = host::Tr("Score");
  return {host::Tr("Board"), open + " NS", score,  open + " EW", score, closed + " NS", score,
          closed + " EW",   score,          host::Tr("IMPs 1"), host::Tr("IMPs 2")};
}

std::string NearestID(const std::vector<std::string>& ids, const std::string& id) {
  // A single deal has no partner, and a pair partners each other. Otherwise the smallest distance
  // between ID numbers wins, and ties keep the earlier (lower) ID. For example, 7 among 3, 7, 11
  // gives 3. Distance 0 is skipped as the deal itself.
  if (ids.size() < 2) return "";
  if (ids.size() == 2) return ids[0] == id ? ids[1] : ids[0];
  const long long self = IdNumber(id);
  std::string best;
  long long bestDistance = 0;
  for (const std::string& other : ids) {
    const long long distance = std::llabs(IdNumber(other) - self);
    if (distance == 0) continue;
    if (best.empty() || distance < bestDistance) {
      best = other;
      bestDistance = distance;
    }
  }
  return best;
}

PairingSummary PairTables(files::TBDB& db) {
  PairingSummary summary;
  if (!db.IsOpen()) return summary;
  files::SqliteDb& sql = db.Db();
  std::vector<std::string> pending;
  {
    // Pending deals have ScoreIMP and Inc both "?" and a scoring not starting with "M".
    files::Statement st = sql.Prepare(
        "SELECT ID FROM Game WHERE ScoreIMP='?' AND Inc='?' AND Scoring NOT LIKE 'M%' "
        "ORDER BY ID ASC");
    while (st.Step()) pending.push_back(st.Text(0));
  }
  if (pending.empty()) return summary;
  const DealGroups groups = ReadDealGroups(sql);

  struct Update {
    std::string id;
    std::string inc;
    std::string imps;
  };
  // All partners and swings are worked out from one read of Game before any row is written, so a
  // write cannot change the scores used for a later pending deal.
  std::vector<Update> updates;
  updates.reserve(pending.size());
  // Stands in as the empty group for a deal without deal text, so NearestID returns "" and the
  // deal is marked alone.
  static const std::vector<std::string> kNone;
  for (const std::string& id : pending) {
    const auto deal = groups.dealOf.find(id);
    const std::vector<std::string>& equal =
        deal == groups.dealOf.end() ? kNone : groups.byDeal.at(deal->second);
    const std::string other = NearestID(equal, id);
    if (other.empty()) {
      updates.push_back({id, "x", ""});
      ++summary.alone;
      continue;
    }
    // The swing is taken from this deal's North-South view: its own score minus its partner's.
    const int diff = groups.scoreOf.at(id) - groups.scoreOf.at(other);
    updates.push_back({id, other, std::to_string(model::IMPsFromDiff(diff))});
    ++summary.paired;
  }

  // A paired deal stores its partner's ID in Inc, and an unknown Scoring "?" becomes "IMP". A deal
  // left alone gets Inc "x" only.
  files::Statement paired = sql.Prepare(
      "UPDATE Game SET Inc=?1, ScoreIMP=?2, "
      "Scoring=CASE WHEN Scoring='?' THEN 'IMP' ELSE Scoring END WHERE ID=?3");
  files::Statement alone = sql.Prepare("UPDATE Game SET Inc='x' WHERE ID=?1");
  for (const Update& update : updates) {
    if (update.inc == "x") {
      alone.BindID(1, update.id).Run();
    } else {
      paired.Bind(1, update.inc).Bind(2, update.imps).BindID(3, update.id).Run();
    }
  }
  // One commit after all updates.
  db.Commit();
  return summary;
}

std::vector<TMatch> ListMatches(files::TBDB& db) {
  std::vector<TMatch> matches;
  // The query joins Data, so a file without that table lists no matches.
  if (!db.IsOpen() || !db.TableExists("Data")) return matches;
  // A closed-room deal counts even when it has no Data row of its own.
  files::Statement st = db.Db().Prepare(
      "SELECT Event,Date FROM Game LEFT JOIN Data ON Game.ID=Data.ID WHERE (Scoring='IMP') "
      "AND (Data.Key='TeamNS' OR Data.Key='TeamLink' OR Room='Closed') GROUP BY Date,Event "
      "ORDER BY Date DESC,Event ASC LIMIT 50");
  while (st.Step()) {
    TMatch match{st.Text(1), st.Text(0), st.Text(1) + kMatchSeparator + st.Text(0)};
    // Skips a row whose key repeats the one just added. At most 50 rows are read, newest date
    // first.
    if (!matches.empty() && matches.back().key == match.key) continue;
    matches.push_back(std::move(match));
  }
  return matches;
}

int MatchOfDeal(files::TBDB& db, const std::vector<TMatch>& matches, const std::string& id) {
  if (id.empty() || !db.IsOpen()) return -1;
  // A deal missing either field still builds a key, which simply matches no listed match.
  const std::string key =
      db.FetchGameStr(id, "Date", "") + kMatchSeparator + db.FetchGameStr(id, "Event", "");
  for (size_t i = 0; i < matches.size(); ++i) {
    if (matches[i].key == key) return static_cast<int>(i);
  }
  return -1;
}

std::pair<int, int> ReadCarryOver(const std::string& text) {
  // "3,5" gives {3, 5}, "7" gives {7, 0}, and a part that is not a number gives 0.
  const size_t comma = text.find(',');
  const std::string first = text.substr(0, comma);
  const std::string second = comma == std::string::npos ? "" : text.substr(comma + 1);
  return {model::ReadInt(first, 0), model::ReadInt(second, 0)};
}

void GetTotals(TTeamCard& card) {
  // Only the Actual view starts from the carry-over; par views total the swings alone.
  const bool withCarryOver = card.view == TTeamView::Actual;
  card.totals = withCarryOver ? card.carryOver : std::array<int, 2>{};
  for (TeamRow& row : card.rows) {
    if (row[tcInternal] == kNoParRow) {
      row[tcIMPs1] = row[tcIMPs2] = "-";
      continue;
    }
    if (row[tcInternal] != kBoardRow) continue;
    // Team 1 is open North-South plus closed East-West; a positive swing goes to team 1's column.
    // For example, open NS 420 against closed NS 400 gives team1 420, team2 400, a diff of 20.
    const int team1 = CellScore(row[tcOpenNSScore]) + CellScore(row[tcClosedEWScore]);
    const int team2 = CellScore(row[tcOpenEWScore]) + CellScore(row[tcClosedNSScore]);
    const int imps = model::IMPsFromDiff(team1 - team2);
    row[tcIMPs1] = imps > 0 ? std::to_string(imps) : (imps == 0 ? "-" : "");
    row[tcIMPs2] = imps < 0 ? std::to_string(-imps) : (imps == 0 ? "-" : "");
    // A tied board adds 0 to team 2.
    card.totals[imps > 0 ? 0 : 1] += std::abs(imps);
  }
  // A blank spacer row, then the totals row; each call appends both again, so call once per card.
  card.rows.push_back(TeamRow{});
  TeamRow totals{};
  totals[tcBoard] = withCarryOver ? host::Tr("Totals") : host::Tr("Vs. Par");
  totals[tcIMPs1] = std::to_string(card.totals[0]);
  totals[tcIMPs2] = std::to_string(card.totals[1]);
  totals[tcInternal] = kTotalsRow;
  card.rows.push_back(totals);
}

TTeamCard FillTeamCard(files::TBridgeINI& session, const TMatch& match, TTeamView view,
                       const ClosedRoomFetch& fetch) {
  TTeamCard card;
  card.match = match;
  card.view = view;
  if (fetch) {
    // Outcomes 2 and 4 end the card with only an error; any other outcome goes on to read the
    // session.
    const int outcome = fetch(match);
    if (outcome == 2) {
      card.error = host::Tr("Web file not downloaded");
      return card;
    }
    if (outcome == 4) {
      card.error = host::Tr(
          "If you've received Closed Room results in the past, then \r\nBBO's server is "
          "currently too busy. Please try again later.");
      return card;
    }
  }
  if (!session.IsOpen()) return card;

  std::vector<std::pair<std::string, std::string>> deals;  // ID, Room
  {
    files::Statement st = session.Db().Prepare(
        "SELECT ID, Room FROM Game WHERE Event=?1 AND Date=?2 "
        "ORDER BY CAST(Board AS integer), ID");
    st.Bind(1, match.event).Bind(2, match.date);
    while (st.Step()) deals.emplace_back(st.Text(0), st.Text(1));
  }

  files::TFillRecord record(session.App());
  std::vector<BoardPar> pars;
  std::string lastBoard;
  bool seenRoom[2] = {false, false};
  for (size_t i = 0; i < deals.size(); ++i) {
    session.ReadDeal(deals[i].first, record, false);
    // Carry-over is read from the first deal of the match only.
    if (i == 0) {
      const std::string carry = record.DataValue("CarryOver");
      if (!IsMissingText(carry)) {
        const auto [first, second] = ReadCarryOver(carry);
        card.carryOver = {first, second};
        if (view == TTeamView::Actual) {
          TeamRow row{};
          row[tcBoard] = host::Tr("Carry Over");
          row[tcIMPs1] = std::to_string(first);
          row[tcIMPs2] = std::to_string(second);
          card.rows.push_back(row);
        }
      }
    }
    const std::string& board = record.Tag(files::gcBoard);
    // Consecutive deals with the same board tag share one row and one entry in boards and pars.
    if (card.boards.empty() || board != lastBoard) {
      lastBoard = board;
      TeamRow row{};
      row[tcBoard] = board;
      row[tcInternal] = kBoardRow;
      card.rows.push_back(row);
      card.boards.emplace_back();
      pars.emplace_back();
    }
    TeamRow& row = card.rows.back();
    const int room = ChooseRoom(row, deals[i].second);
    // A third deal for a board finds no free room and is dropped.
    if (room < 0) continue;
    row[room == 0 ? tcOpenID : tcClosedID] = record.ID;
    TRoomDeal& roomDeal = card.boards.back()[room];
    roomDeal.id = record.ID;
    roomDeal.players = {record.Tag(files::gcNorth), record.Tag(files::gcSouth),
                        record.Tag(files::gcEast), record.Tag(files::gcWest)};
    roomDeal.result = record.GetResultString(record.Contract);
    roomDeal.par = record.ParText;
    // Room names and the fixed team come from the first deal placed in each room.
    if (!seenRoom[room]) {
      seenRoom[room] = true;
      card.names[room] = roomDeal.players;
      NoteFixedTeam(card, room, session.App().fixedPlayer);
    }
    NoteTeams(card, room, record);
    PlaceResult(row, room, roomDeal.result, HasScore(roomDeal.result), record.Declarer,
                record.Score);
    BoardPar& par = pars.back();
    // The first non-empty par text of a board is kept.
    if (!par.known && !record.ParText.empty()) {
      par = {true, record.ParText, record.ParDeclarer, record.ParScore};
    }
  }
  if (view != TTeamView::Actual) PlacePar(card, pars);
  GetTotals(card);
  return card;
}

std::string TeamCsvFileName(const TMatch& match) {
  std::string name;
  for (char c : match.date + kCsvSeparator + match.event + ".csv") {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) continue;
    if (c == '*' || c == '%' || c == '$' || c == '/' || c == '\\' || c == ':') continue;
    name += c;
  }
  return name;
}

std::string TeamCsvText(const TTeamCard& card) {
  std::string text = "Match,Date,Deals";
  for (int room = 0; room < 2; ++room) {
    text += ",North,South,East,West,Result,NS Score,EW Score,IMPs,Par Result";
  }
  text += "\r\n";
  size_t board = 0;
  for (const TeamRow& row : card.rows) {
    // Board rows with or without par each use the next entry of boards, which stays in step with
    // the rows.
    if (row[tcInternal] != kBoardRow && row[tcInternal] != kNoParRow) continue;
    const auto& deals = card.boards[board++];
    std::vector<std::string> fields = {card.match.key, card.match.date, row[tcBoard]};
    for (int room = 0; room < 2; ++room) {
      const TRoomDeal& deal = deals[room];
      const int base = room == 0 ? tcOpenNSContract : tcClosedNSContract;
      // The contract sits in the NS column, or else the EW column, as PlaceResult placed it by
      // declarer side.
      const std::string& contract =
          row[base].empty() ? row[base + 2] : row[base];
      for (const std::string& player : deal.players) fields.push_back(player);
      fields.push_back(RemoveEscapes(contract));
      fields.push_back(row[base + 1]);
      fields.push_back(row[base + 3]);
      fields.push_back(row[room == 0 ? tcIMPs1 : tcIMPs2]);
      // Both room blocks get the same par: the open deal's, or the closed deal's when the open one
      // has none.
      fields.push_back(RemoveEscapes(deals[0].par.empty() ? deals[1].par : deals[0].par));
    }
    for (size_t k = 0; k < fields.size(); ++k) text += (k ? "," : "") + CsvField(fields[k]);
    text += "\r\n";
  }
  return text;
}

std::string SaveTeamCsv(files::TBridgeINI& session, const TTeamCard& card,
                        const std::string& path) {
  host::UiHost& host = session.App().host;
  std::error_code ec;
  // An existing file is overwritten only after the user agrees; declining returns "" with no
  // message.
  if (fs::exists(path, ec) &&
      !host.AskYesNo(host::Tr("Overwrite this file") + "\r\n" + path)) {
    return "";
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << TeamCsvText(card);
  out.close();
  // Checking after close also catches a file that never opened as well as a failed write.
  if (!out) {
    host.ShowMessage(host::Tr(
        "Error creating CSV file. Perhaps you need to close a file with the same name"));
    return "";
  }
  host.ShowMessage(host::Tr("CSV file written") + ": " + path);
  return path;
}

}  // namespace zarvo::analysis

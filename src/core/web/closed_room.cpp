/*
 * Adds a team match's other-table deals to the current database from the match's team-results
 * page. GetClosedRoom proceeds only when a session is open, the match's first deal has a TeamLink
 * and no closed-room deal exists yet; it fetches the page and ReadTeamResultsPage reads it with
 * TeamPageReader inside a transaction that is committed on success and rolled back otherwise. The
 * reader scans the page's lines in order: table sections give the other table's players, a pair of
 * team lines gives the team names, and each board row copies the open room's Game row, overwrites
 * players, contract, result and score, and replays the row's viewer link through RowSink. Board
 * rows take new IDs counting up from the database's last ID.
 */
#include "web/closed_room.h"

#include <algorithm>
#include <array>
#include <optional>

#include "files/deal_database.h"
#include "files/file_session.h"
#include "files/game_columns.h"
#include "model/ascii_text.h"
#include "model/scoring.h"
#include "web/hand_list_reader.h"
#include "web/html_text.h"
#include "web/web_import.h"
#include "web/web_text.h"

namespace zarvo::web {

namespace {

using model::Trim;
using model::UpperAscii;

/// Seats of a name list: North, East, South, West.
using NameList = std::array<std::string, 4>;

/// Writes a reader's values into the closed-room deal: Game columns into its row, anything
/// else as a Data row at once.
class RowSink : public formats::DealSink {
 public:
  // Both references must outlive the sink; values are written into the row as they arrive, not on
  // destruction.
  RowSink(files::TBDB& db, files::GameRow& row) : m_db(db), m_row(row) {}
  void SetValue(int id, const std::string& tag, const std::string& value) override {
    // Tags that map to a Game column 1..kGameColumnCount go into the row; any other tag is stored
    // at once as a Data row under the deal's ID.
    const int column = files::GameColumnIndex(tag);
    if (column >= 1 && column <= files::kGameColumnCount) {
      m_row[column] = value;
    } else {
      m_db.SetData(std::to_string(id), tag, value);
    }
  }

 private:
  files::TBDB& m_db;
  files::GameRow& m_row;
};

int Column(const char* name) {
  return files::GameColumnIndex(name);
}

size_t Count(const std::string& text, std::string_view what) {
  size_t n = 0;
  // The search resumes one character after each hit, so overlapping matches are counted.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

/// The contract, declarer and tricks of a row's contract item ("4SEx-2", "3NS=", "4HS+1").
struct RowContract {
  bool passed = false;
  std::string contract;
  std::string declarer;
  int tricks = 0;
};

// Traces: "4SEx-2" has declarer 'E', rest "4SX-2", contract "4SX" and 4+6-2 = 8 tricks; "3NS="
// gives "3N" and 9 tricks; "4HS+1" gives "4H" and 11 tricks.
RowContract ReadContractItem(const std::string& item) {
  RowContract rc;
  const std::string text = Trim(item);
  // Empty, starting with 'P' or 'p', "A==" or under three characters all count as passed out.
  if (text.empty() || UpperAscii(text)[0] == 'P' || text == "A==" || text.size() < 3) {
    rc.passed = true;
    return rc;
  }
  rc.declarer = std::string(1, model::AsciiUpper(text[2]));
  // The third character is the declarer, so it is cut out of the contract text.
  std::string rest = text.substr(0, 2) + text.substr(3);
  for (char& c : rest) {
    if (c == 'x') c = 'X';
  }
  size_t cut = rest.find('=');
  int change = 0;
  if (cut == std::string::npos) {
    cut = rest.find('-');
    if (cut != std::string::npos) change = -model::ReadInt(rest.substr(cut + 1), 0);
  }
  if (cut == std::string::npos) {
    cut = rest.find('+');
    if (cut != std::string::npos) change = model::ReadInt(rest.substr(cut + 1), 0);
  }
  rc.contract = rest.substr(0, cut);
  // A first character outside '1'..'7' counts as level 0; the sum is kept within 0..13 tricks.
  const int level = text[0] >= '1' && text[0] <= '7' ? text[0] - '0' : 0;
  rc.tricks = std::clamp(level + 6 + change, 0, 13);
  return rc;
}

class TeamPageReader {
 public:
  TeamPageReader(files::TBDB& db, const std::string& page, const std::string& event,
                 const std::string& date, const std::string& fixedPlayer)
      : m_db(db), m_page(page), m_event(event), m_date(date), m_fixedPlayer(fixedPlayer) {}

  // The result starts as crUnreadable so an early return reports failure; the user is read before
  // the links because the link filter uses it.
  ClosedRoomRead Read() {
    m_read.result = crUnreadable;
    m_counter = model::ReadInt(m_db.GetLastID(), 0);
    m_firstId = FirstDealOfMatch(m_db, m_event, m_date);
    ReadUser();
    ReadLinks();
    const std::vector<std::string> lines = HtmlLines(m_page);
    // The loop stops one line early because team lines read lines[i + 1]; the last line is never
    // inspected.
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (Trim(line).empty()) continue;
      const std::vector<std::string> items = model::SplitAt(line, '|');
      if (UpperAscii(line).find(" TABLE|") != std::string::npos) {
        ReadTableSection(lines, i);
        // Together with the loop's increment this skips the six lines of a table section.
        i += 5;
      } else if (items.size() >= 6 && items[3] != "Vugraph Schedule") {
        ReadBoardRow(items);
      } else if (Count(line, " - ") == 3) {
        // A first team line not followed by a second valid one ends the whole read as
        // crUnreadable.
        if (!ReadTeamLines(lines, i)) return m_read;
        ++i;
      }
    }
    m_read.result = crDone;
    return m_read;
  }

  /// The ID of the match's first deal; "" when the file has none.
  static std::string FirstDealOfMatch(files::TBDB& db, const std::string& event,
                                      const std::string& date) {
    // The first row in ID order is taken as the match's first deal.
    files::Statement st =
        db.Db().Prepare("SELECT ID FROM Game WHERE Event = ? AND Date = ? ORDER BY ID ASC");
    st.Bind(1, event).Bind(2, date);
    return st.Step() ? st.Text(0) : std::string();
  }

 private:
  void ReadUser() {
    // The user is the text after "username=" up to the next double quote, or to the page's end, in
    // upper case.
    const size_t at = m_page.find("username=");
    if (at == std::string::npos) return;
    const size_t start = at + 9;
    const size_t end = m_page.find('"', start);
    m_user = UpperAscii(m_page.substr(start, end == std::string::npos ? end : end - start));
  }

  // Each "bbo=" up to the next '>' is URL-decoded and its double quotes made single; links naming
  // the user are dropped, and the rest are taken in order, one per board row through m_row.
  void ReadLinks() {
    for (size_t at = m_page.find("bbo="); at != std::string::npos;
         at = m_page.find("bbo=", at + 1)) {
      const size_t end = m_page.find('>', at);
      std::string link = UrlDecode(m_page.substr(at, end == std::string::npos ? end : end - at));
      for (char& c : link) {
        if (c == '"') c = '\'';
      }
      if (m_user.empty() || UpperAscii(link).find(m_user) == std::string::npos) {
        m_links.push_back(link);
      }
    }
  }

  static std::string BeforeBar(const std::string& line, int part) {
    const std::vector<std::string> items = model::SplitAt(line, '|');
    return part < static_cast<int>(items.size()) ? Trim(items[part]) : std::string();
  }

  void ReadTableSection(const std::vector<std::string>& lines, size_t i) {
    const bool ours = UpperAscii(lines[i]).find("OUR") != std::string::npos;
    NameList& list = ours ? m_first : m_second;
    auto line = [&](size_t k) { return i + k < lines.size() ? lines[i + k] : std::string(); };
    list[model::North] = BeforeBar(line(1), 0);
    list[model::West] = BeforeBar(line(2), 0);
    list[model::East] = BeforeBar(line(5), 0);
    list[model::South] = BeforeBar(line(5), 1);
    if (!ours) m_otherTable = true;
  }

  /// One team line: its name and four names (North, South, East, West); false when it does
  /// not give four names.
  static bool ReadTeamLine(const std::string& line, const char* fallback, std::string& name,
                           NameList& list) {
    // Colons are removed from the team name, and an empty name becomes the fallback; names after
    // the fourth are ignored.
    const std::vector<std::string> items = model::SplitAt(line, '|');
    std::string first = Trim(items[0]);
    std::erase(first, ':');
    name = Trim(first).empty() ? fallback : Trim(first);
    if (items.size() < 2) return false;
    std::vector<std::string> names;
    std::string rest = items[1];
    for (size_t at = rest.find(" - "); at != std::string::npos; at = rest.find(" - ")) {
      names.push_back(Trim(rest.substr(0, at)));
      rest = rest.substr(at + 3);
    }
    names.push_back(Trim(rest));
    if (names.size() < 4) return false;
    // The page lists North, South, East, West, so the second and third names swap into the array's
    // East and South slots.
    list = {names[0], names[2], names[1], names[3]};
    return true;
  }

  bool ReadTeamLines(const std::vector<std::string>& lines, size_t i) {
    NameList team1;
    NameList team2;
    if (!ReadTeamLine(lines[i], "# 1", m_team1, team1) ||
        !ReadTeamLine(lines[i + 1], "# 2", m_team2, team2)) {
      return false;
    }
    auto has = [this](const NameList& list) {
      for (const std::string& name : list) {
        if (!m_user.empty() && UpperAscii(name) == m_user) return true;
      }
      return false;
    };
    // Team 2 is checked first; when the user is in neither team both names are cleared and empty
    // team names are written.
    m_userTeam = has(team2) ? 2 : has(team1) ? 1 : 0;
    if (m_userTeam == 0) m_team1 = m_team2 = "";
    m_pendingNames = true;
    return true;
  }

  /// The seat of the user (the fixed player, else the page's user) among the row's names.
  int UserSeat(const files::GameRow& row) const {
    // The fixed player wins over the page's user; a name of the form "**North**" matches that seat
    // directly; -1 when no seat matches.
    const std::string who = m_fixedPlayer.empty() ? m_user : m_fixedPlayer;
    const char* seats[4] = {"North", "East", "South", "West"};
    for (int seat = 0; seat < 4; ++seat) {
      if (!who.empty() && model::EqualNoCase(row[Column(seats[seat])], who)) return seat;
      if (who == "**" + std::string(seats[seat]) + "**") return seat;
    }
    return -1;
  }

  void ReadBoardRow(const std::vector<std::string>& items) {
    // Both counters advance before the lookup, so a board the match lacks still uses up an ID and
    // a link.
    ++m_counter;
    ++m_row;
    const int newId = m_counter;
    const std::string board = Trim(items[0]);
    files::Statement st = m_db.Db().Prepare(
        "SELECT ID FROM Game WHERE Event = ? AND Date = ? AND Board = ? ORDER BY ID ASC");
    st.Bind(1, m_event).Bind(2, m_date).Bind(3, board);
    if (!st.Step()) return;
    const std::string openId = st.Text(0);
    files::GameRow row;
    files::DataList players;
    if (!m_db.FetchGameRow(openId, row, players)) return;
    const int seat = UserSeat(row);
    // An unknown seat (-1) is handled as North-South.
    const bool eastWest = seat == model::East || seat == model::West;

    // The team names are written only on the first board row after the team lines. With the user
    // East, user team "A" and other "B": the open deal gets TeamNS "B", TeamEW "A", and the closed
    // deal the reverse, "A" and "B".
    if (m_pendingNames) {
      const std::string& user = m_userTeam == 2 ? m_team2 : m_team1;
      const std::string& other = m_userTeam == 2 ? m_team1 : m_team2;
      const std::string openNS = eastWest ? other : user;
      const std::string openEW = eastWest ? user : other;
      if (!m_firstId.empty()) {
        m_db.SetData(m_firstId, "TeamNS", openNS);
        m_db.SetData(m_firstId, "TeamEW", openEW);
      }
      m_db.SetData(std::to_string(newId), "TeamNS", openEW);
      m_db.SetData(std::to_string(newId), "TeamEW", openNS);
      m_pendingNames = false;
    }

    // The other table: its own players, and nothing of the open room's auction or play.
    const char* seats[4] = {"North", "East", "South", "West"};
    for (int s = 0; s < 4; ++s) {
      // Without a non-"OUR" table section, or for an empty name, the seat becomes "?".
      row[Column(seats[s])] = m_otherTable && !m_second[s].empty() ? m_second[s] : "?";
    }
    for (const char* tag : {"Auction", "Play", "Lead", "ScoreMP", "ScorePercentage"}) {
      row[Column(tag)] = "?";
    }

    // A six-item row holds the score in item 4, longer rows in item 5; the contract is item 4 in
    // seven-item rows, else item 3.
    const std::string scoreItem = items.size() == 6 ? items[4] : items[5];
    int score = model::ReadInt(scoreItem, 0);
    if (eastWest) score = -score;
    row[Column("Score")] = std::to_string(score);
    double openImps = 0;
    if (!model::ReadNumber(row[Column("ScoreIMP")], openImps)) openImps = 0;
    // The closed deal's IMPs are the open deal's negated; an unreadable value counts as 0.
    row[Column("ScoreIMP")] = model::FormatTwoDecimals(-openImps);

    const RowContract rc = ReadContractItem(items.size() == 7 ? items[4] : items[3]);
    std::optional<int> tricks;
    if (rc.passed) {
      row[Column("Contract")] = "Pass";
      row[Column("Declarer")] = "?";
      row[Column("Result")] = "0";
    } else {
      row[Column("Contract")] = rc.contract;
      row[Column("Declarer")] = rc.declarer;
      row[Column("Result")] = std::to_string(rc.tricks);
      tricks = rc.tricks;
    }

    // Only rows with a kept link get a movie; the tricks from the contract item are set before the
    // movie reads.
    if (m_row < static_cast<int>(m_links.size())) {
      RowSink sink(m_db, row);
      MovieReader movie(sink, [this](const std::string& m) { m_read.messages.push_back(m); });
      movie.StartDeal();
      if (tricks) movie.SetCellTricks(*tricks);
      const std::string pageScore = row[Column("Score")];
      movie.Read(newId, m_links[m_row]);
      // Without an auction the movie knows no contract, and its score says nothing.
      if (row[Column("Auction")] == "?") row[Column("Score")] = pageScore;
    }
    // This mark is what HasClosedRoom finds, so a later download of the same match does nothing.
    row[Column("Room")] = "Closed";
    m_db.StoreGame(std::to_string(newId), row);
    ++m_read.deals;
  }

  files::TBDB& m_db;
  const std::string& m_page;
  const std::string& m_event;
  const std::string& m_date;
  const std::string& m_fixedPlayer;
  ClosedRoomRead m_read;
  std::string m_user;
  std::vector<std::string> m_links;
  NameList m_first;
  NameList m_second;
  bool m_otherTable = false;
  std::string m_team1;
  std::string m_team2;
  int m_userTeam = 0;
  bool m_pendingNames = false;
  int m_counter = 0;
  // Starts at -1 so the first board row uses link 0.
  int m_row = -1;
  std::string m_firstId;
};

bool HasClosedRoom(files::TBDB& db, const std::string& event, const std::string& date) {
  files::Statement st = db.Db().Prepare(
      "SELECT ID FROM Game WHERE Event = ? AND Date = ? AND Room = 'Closed' ORDER BY ID ASC");
  st.Bind(1, event).Bind(2, date);
  return st.Step();
}

}  // namespace

ClosedRoomRead ReadTeamResultsPage(files::TBDB& db, const std::string& page,
                                   const std::string& event, const std::string& date,
                                   const std::string& fixedPlayer) {
  // Earlier writes are committed first so the ROLLBACK below undoes only what this page wrote.
  db.Commit();
  TeamPageReader reader(db, page, event, date, fixedPlayer);
  ClosedRoomRead read;
  try {
    read = reader.Read();
  } catch (const std::exception& e) {
    // Any exception becomes crUnreadable, with its text as a message.
    read.result = crUnreadable;
    read.messages.push_back(e.what());
  }
  if (read.result == crDone) {
    db.Commit();
  } else {
    // A half-read match would stay half-read for good: the next download finds closed-room
    // deals and does nothing.
    db.Db().Exec("ROLLBACK");
    db.Commit();
    // The rolled-back deals are no longer counted.
    read.deals = 0;
  }
  return read;
}

ClosedRoomRead GetClosedRoom(app::AppState& app, HttpClient& client, const std::string& event,
                             const std::string& date,
                             const std::function<void()>& rebuildPlayerTable) {
  ClosedRoomRead read;
  // Every case with nothing to do returns the default crDone with zero deals.
  if (!app.session || !app.session->IsOpen()) return read;
  files::TBDB& db = *app.session;
  const std::string first = TeamPageReader::FirstDealOfMatch(db, event, date);
  if (first.empty()) return read;
  std::string link = db.FetchData(first, "TeamLink", "");
  if (link.empty() || link == "?") return read;
  if (HasClosedRoom(db, event, date)) return read;
  // The team link only completes a path on the team-results site.
  link = ReplaceAll(Trim(link), "&amp;", "&");
  // Only a path beginning with a single '/' is accepted, so the link can only be appended to
  // kTeamResultsHost.
  if (link.empty() || link[0] != '/' || link.rfind("//", 0) == 0) return read;
  const std::string page = URLtoStr(app.host, client, app.web.Rebase(kTeamResultsHost + link));
  // An empty page gives crEmpty and writes nothing.
  if (page.empty()) {
    read.result = crEmpty;
    return read;
  }
  read = ReadTeamResultsPage(db, page, event, date, app.fixedPlayer);
  if (read.result == crDone) {
    // This runs on every crDone from the page, whether or not deals were written.
    app.session->LoadFirstLast();
    if (rebuildPlayerTable) rebuildPlayerTable();
  }
  return read;
}

}  // namespace zarvo::web

#pragma once

// Team matches: the two tables of each board paired with the IMPs of their difference, the
// list of matches of a file and the team score card (both rooms side by side, IMPs per
// board, carry-over and totals, or one room against par), with its CSV export.

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zarvo::files {
class TBDB;
class TBridgeINI;
}  // namespace zarvo::files

namespace zarvo::analysis {

/// What a pairing run did.
struct PairingSummary {
  int paired = 0;  ///< deals given the ID of their other table
  int alone = 0;   ///< deals given "x": the file has no other table of them
};

/// The other table of deal `id` among `ids` (the deals with the same deal text, in list
/// order): with two entries the one that is not `id`; with more the numerically closest ID
/// (the deal itself skipped, ties to the earlier entry). "" when there is none.
std::string NearestID(const std::vector<std::string>& ids, const std::string& id);

/// Pairs every IMP deal not yet paired (Inc and ScoreIMP "?", Scoring not matchpoints) with
/// its other table: Inc the other ID (or "x"), ScoreIMP the IMPs of the two North-South
/// scores' difference, Scoring "?" made "IMP". All updates are written at once and
/// committed; a deal whose Inc is set is never touched again.
PairingSummary PairTables(files::TBDB& db);

/// One team match: Date and Event, and its key Date + "   -   " + Event.
struct TMatch {
  std::string date;
  std::string event;
  std::string key;
};

/// The matches of the file (at most 50, newest first, then by event).
std::vector<TMatch> ListMatches(files::TBDB& db);
/// The index in `matches` of the match of deal `id` (-1 when it is none of them).
int MatchOfDeal(files::TBDB& db, const std::vector<TMatch>& matches, const std::string& id);

/// The IMPs the first and the second team bring in: "3,0" gives 3 and 0; a part that is no
/// number counts 0.
std::pair<int, int> ReadCarryOver(const std::string& text);

/// The score card's columns.
inline constexpr int kTeamColumnCount = 14;
using TeamRow = std::array<std::string, kTeamColumnCount>;
enum tTeamColumn : int {
  tcBoard,
  tcOpenNSContract,
  tcOpenNSScore,
  tcOpenEWContract,
  tcOpenEWScore,
  tcClosedNSContract,
  tcClosedNSScore,
  tcClosedEWContract,
  tcClosedEWScore,
  tcIMPs1,
  tcIMPs2,
  tcOpenID,
  tcClosedID,
  tcInternal,  ///< "B" a board row, "N" one without par, "T" the totals row, "" the others
};

/// What the card shows: both rooms, or one room against par.
enum class TTeamView { Actual, OpenVsPar, ClosedVsPar };

/// The titles of the shown columns 0..10 for a view (the room replaced by par is "Par").
std::array<std::string, 11> TeamColumnTitles(TTeamView view);

/// A room's deal of one board, as the CSV file lists it.
struct TRoomDeal {
  std::string id;
  std::array<std::string, 4> players;  ///< North, South, East, West
  std::string result;                  ///< GetResultString, with "!" suit escapes
  std::string par;                     ///< the par result, with "!" suit escapes
};

/// The closed-room download run before a card is filled: 0 or 1 success (the deals of both
/// rooms are in the file), 2 the results page could not be read, 4 it came back empty.
using ClosedRoomFetch = std::function<int(const TMatch&)>;

/// A filled score card.
struct TTeamCard {
  TMatch match;
  TTeamView view = TTeamView::Actual;
  /// Board rows and the special rows ("Carry Over"; the blank and "Totals"/"Vs. Par").
  /// Contracts keep their "!" suit escapes.
  std::vector<TeamRow> rows;
  /// Per board row (the same order, special rows left out): the open and the closed deal.
  std::vector<std::array<TRoomDeal, 2>> boards;
  std::array<std::string, 2> teams;
  std::array<int, 2> totals{};
  std::array<int, 2> carryOver{};
  /// The players of the open and the closed room's first deal (North, South, East, West),
  /// for the name grids; empty for the room replaced by par (its grid shows "Results").
  std::array<std::array<std::string, 4>, 2> names;
  /// The fixed player's team (0 or 1), -1 when the fixed player did not play the match.
  int fixedTeam = -1;
  /// The message of a card that could not be filled ("" when filled).
  std::string error;
};

/// `FillGrid` and `ParResultBtnClick`: runs fetch first (when given), then reads the
/// match's deals and builds the card. A failed fetch leaves the card empty with `error` set;
/// nothing is shown.
TTeamCard FillTeamCard(files::TBridgeINI& session, const TMatch& match,
                       TTeamView view = TTeamView::Actual, const ClosedRoomFetch& fetch = {});

/// `GetTotals`: the IMP columns of every board row from its four score cells (or "-" for
/// a tie or a board without par), the totals from the carry-over on (par views from 0),
/// then a blank row and the "Totals" (or "Vs. Par") row.
void GetTotals(TTeamCard& card);

/// The CSV file name of a match: date, "  -  ", event, ".csv", with "*", "%", "$", "/",
/// "\", ":" and control characters removed.
std::string TeamCsvFileName(const TMatch& match);
/// The card as CSV text (CR LF line ends): a title line, then one line per board.
std::string TeamCsvText(const TTeamCard& card);
/// Writes the CSV of a card to `path` (the caller's folder + TeamCsvFileName):
/// "Overwrite this file" for an existing file, then "CSV file written: " + path, or the
/// CSV error message. The path written, or "" when nothing was written.
std::string SaveTeamCsv(files::TBridgeINI& session, const TTeamCard& card,
                        const std::string& path);

}  // namespace zarvo::analysis

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "files/game_columns.h"
#include "files/score_table.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::files {

/// One deal as the rest of the program works with it: the tag values in Game column order,
/// the deal's Data rows, and everything derived from them (contract, result, score, DD table,
/// par, the play trick by trick, the fixed player's row of the score table).
///
/// Seats, strains, contracts and holdings use the bridge model's integer encodings (seat
/// North 0 .. West 3, strain clubs 0 .. no-trump 4, TBid, TVul, holding bit sets). One record
/// is refilled for every deal from the deal database (TBDB::ReadDeal); it never writes to it.
class TFillRecord {
 public:
  explicit TFillRecord(app::AppState& app);

  /// Tag values by Game column position 1..28 (index 0 unused); "?" in a fresh record.
  GameRow Tags;
  /// The deal's Data rows (key, value), as ReadDeal loads them.
  DataList Data;
  /// The Player columns of the deal (name, value) when the file has a Player table.
  DataList PlayerValues;
  /// ID of the deal last loaded.
  std::string ID;
  /// Shown after the title of the file (GetTitle of the session); empty by default.
  std::string TitleSuffix;

  const std::string& Tag(int column) const { return Tags[column]; }
  std::string& Tag(int column) { return Tags[column]; }

  // Derived values. Seats are 0..3, strains 0..4, contracts TBid values.
  bool Valid = false;
  model::handtype Dealer = model::North;
  model::handtype Declarer = model::North;
  model::TBid Contract = model::kBidPass;
  /// A copy of the contract for the viewer's contract changes.
  model::TBid ContractCopy = model::kBidPass;
  model::tTrump Strain = model::NoTrump;
  int Level = 0;
  /// 0, 1 or 2.
  int Doubling = 0;
  /// Level + 6.
  int TricksNeeded = 6;
  /// Declarer's tricks, from Result.
  int Tricks = 0;
  /// North-South score.
  int Score = 0;
  /// The score was computed from the contract, not read.
  bool ScoreComputed = false;
  double IMPScore = 0;
  bool MatchPoints = false;
  /// North-South matchpoint percentage.
  double Percentage = 0;
  /// GetResultString of the contract.
  std::string ResultText;
  model::TVul Vulnerability = model::VulNone;
  /// Holdings [seat][suit] (model::THandSuitArray) and the cards counted per seat and suit.
  model::THandSuitArray Holdings{};
  std::array<std::array<int, 4>, 4> CardCount{};
  std::array<std::string, 4> HandTexts;
  /// Per seat the chosen evaluation figure rounded halves to even, and the Zar points.
  std::array<int, 4> HandFigure{};
  std::array<int, 4> ZarPoints{};
  /// Which figure is chosen (an option: 2 KR, 3 HCP, 4 losers, else HCP + length).
  int PtType = 0;
  /// Tricks per seat and strain; -1 where unknown.
  DDTableArray DDTable{};
  model::TBid ParContract = model::kBidPass;
  model::handtype ParDeclarer = model::North;
  int ParTricks = 0;
  int ParScore = 0;
  /// OptimumResult with a suit escape after the level ("4!SNS+1").
  std::string ParText;
  /// 13 tricks x 4 seats of card texts, "-" where no card was played.
  std::array<std::array<std::string, 4>, 13> PlayTable;
  /// Seat that won each trick; -1 when the trick is not complete.
  std::array<model::TBidHandtype, 13> TrickWinner{};
  /// Seat that led to the first trick (from the Play text).
  model::handtype OpeningLeader = model::North;
  /// The calls as read (first entry the first caller's letter), and after normalising.
  std::vector<std::string> BidList;
  std::vector<std::string> AuctionList;
  int DoublingCount = 0;

  /// Score-table lists: the header's columns, the rows, the fixed player's row values, and the
  /// pair list of the TotalScoreTable.
  std::vector<std::string> ScoreColumns;
  std::vector<std::string> ScoreRows;
  std::vector<std::string> FixedPlayerRow;
  std::vector<ScorePair> PairList;

  /// Turns the HTML of a deal's "HTMLScores" row into column names and rows of cells; without
  /// it the program's reader (AppState::htmlScoresReader) is used.
  std::function<bool(const std::string& html, std::vector<std::string>& header,
                     std::vector<std::vector<std::string>>& rows)>
      HtmlTableReader;

  /// Back to a fresh record: "?" in every tag, derived values cleared.
  void Clear();
  /// Fills the record for deal id from the database (Data rows are expected in Data already,
  /// see TBDB::ReadDeal).
  void Load(const std::string& id, TBDB& db);

  /// The contract of the record's auction (BidList), setting Declarer (and the tag), Doubling;
  /// thisContract receives the contract. Returns FinalBidStrXX of it.
  std::string ContractFromBids(model::TBid& thisContract);
  /// Contract and result for tables: "3!N S +1", "4!SX E -2", "Pass", "-".
  std::string GetResultString(model::TBid thisContract) const;
  /// Reads the Deal tag into Holdings, CardCount and HandTexts; false when unreadable.
  bool ReadDealText();
  /// Deal present, not "?", readable and complete.
  bool DealIsValid();
  /// Checks and rewrites the auction list, writing the Auction tag.
  void NormaliseAuction();
  /// Whether the Scoring tag means matchpoints.
  bool IsMatchPoints() const;
  static bool IsMatchPoints(std::string_view scoring);
  /// "NS 620" 620, "EW 100" -100, "420" 420; 0 for text that is no number.
  static double ScoreFromText(std::string_view text);
  static int ScoreFromTextInt(std::string_view text);
  /// North-South percentage: "%" removed, EW figures turned into 100 - figure.
  static double PercentageFromText(std::string_view text);
  /// Rank of the n-th highest card of a seat's suit; 2 when the suit is shorter.
  int NthHighestRank(model::handtype seat, model::TSuit suit, int n) const;
  /// Value of a Data row of the record (key without regard to case); def when missing.
  std::string DataValue(std::string_view key, const std::string& def = "") const;

  /// Sets Contract, ContractCopy, Strain, Level, Doubling and TricksNeeded from a contract.
  void SetContract(model::TBid contract);
  /// Reads a results table for the fixed player's row and takes contract, result, scores,
  /// lead and names from it (see files::ApplyScoreTable).
  void ApplyScoreTable(const ScoreTable& table, const char* percentFormat);

 private:
  void ClearDerived();
  void GuessDeclarer();
  void ReadDDTable();
  void ReadParResult();
  void LayOutPlay();
  void ProcessScoreTables(TBDB& db);
  void EvaluateHands();

  app::AppState& m_app;
  /// The file's TotalScoreTable was read (or found missing or unusable) once for this record.
  bool m_pairListRead = false;
};

}  // namespace zarvo::files

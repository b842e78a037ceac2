#pragma once

// What each display area of the main window shows, as plain values. The viewer fills these
// from the deal record and the play state; the window's controls only paint them. Texts are
// given already composed and translated; suit symbols travel as the escapes "!S", "!H",
// "!D", "!C" and "!N" and become coloured symbols when drawn.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/tr.h"

namespace zarvo::viewer {

// Seats and suits use the program's numbers: North 0, East 1, South 2, West 3;
// Clubs 0, Diamonds 1, Hearts 2, Spades 3, NoTrump 4.
inline constexpr int kNorth = 0;
inline constexpr int kEast = 1;
inline constexpr int kSouth = 2;
inline constexpr int kWest = 3;
inline constexpr int kNoSeat = -1;

/// Places around the table, clockwise from the bottom.
enum class Place : int { Bottom = 0, Left = 1, Top = 2, Right = 3 };

/// The seat drawn at a place: seats follow clockwise from the bottom seat.
constexpr int SeatAtPlace(int bottomSeat, Place place) {
  return (bottomSeat + static_cast<int>(place)) % 4;
}
constexpr Place PlaceOfSeat(int bottomSeat, int seat) {
  return static_cast<Place>(((seat - bottomSeat) % 4 + 4) % 4);
}
/// The seat of a bidding-grid column: the bottom seat is the last column, the others come
/// before it in bidding order (South at the bottom gives West, North, East, South).
constexpr int BiddingColumnSeat(int bottomSeat, int column) {
  return (bottomSeat + 1 + column) % 4;
}
constexpr int BiddingColumnOfSeat(int bottomSeat, int seat) {
  return ((seat - bottomSeat - 1) % 4 + 4) % 4;
}

/// Values of option CardStyle.
enum class CardStyle : int { Letters = 0, OldCards = 1, NewCards = 2, Symbols = 3 };

/// Presentation settings shared by every display area.
struct DisplayLook {
  CardStyle cardStyle = CardStyle::NewCards;
  bool fourColours = false;
  /// Jack, queen, king and ace in the language's letters ("JQKA", "BDKA", ...).
  std::string honourLetters = "JQKA";
  /// The language's no-trump word ("NT", "SA", "Sz").
  std::string noTrumpWord = "NT";
  /// Option BackgroundColor: colour scheme 0..6.
  int colourScheme = 6;
  /// Percentage; 100 is the normal size.
  int zoom = 100;
};

/// Cards of one hand per suit as rank bit sets (bit r for rank r, 2..14; ace 14).
using SuitSets = std::array<std::uint32_t, 4>;

struct CardRef {
  int suit = -1;  ///< -1: no card
  int rank = 0;
  bool IsCard() const { return suit >= 0 && suit < 4 && rank >= 2 && rank <= 14; }
  friend bool operator==(const CardRef&, const CardRef&) = default;
};

/// One hand as the table shows it.
struct HandState {
  int seat = kNoSeat;
  std::string seatName;    ///< "North", translated
  std::string playerName;  ///< may be empty
  std::string hcpText;     ///< high-card points, or empty when they are not shown
  bool faceUp = true;
  bool toPlay = false;  ///< this hand plays next: its label is highlighted
  SuitSets cards{};
  SuitSets playable{};   ///< cards that may be played now
  SuitSets nonDDTint{};  ///< cards tinted light red: not double-dummy best
  CardRef selected;      ///< keyboard selection, or none
  bool selectedIsBest = false;
  /// Double-dummy value per suit and rank (tricks over the contract), where shown.
  std::array<std::array<std::optional<int>, 15>, 4> ddValues{};

  int CardCount() const {
    int n = 0;
    for (std::uint32_t set : cards)
      for (int r = 2; r <= 14; ++r) n += (set >> r) & 1u;
    return n;
  }
};

/// A card lying on the table in front of its seat.
struct PlayedCard {
  CardRef card;
  bool tinted = false;  ///< not double-dummy best
};

/// The centre of the table: the cards of the current trick.
struct TrickState {
  std::array<PlayedCard, 4> bySeat{};  ///< indexed by seat
  int toPlay = kNoSeat;                ///< its seat letter is highlighted
  std::string seatLetters = "NESW";    ///< translated
  std::string message;                 ///< e.g. "Claim accepted"; empty for none
  /// The note of the card played last, "!S3 ducked"; shown beside the trick.
  std::string note;
};

/// The four hands and the centre; the table places hands[seat] from the bottom seat.
struct TableState {
  int bottomSeat = kSouth;
  std::array<HandState, 4> hands{};  ///< indexed by seat
  TrickState trick;
};

/// Show DD Tricks: the recorded play trick by trick over the table, the plays after which the
/// double-dummy result changed marked.
struct DDTricksState {
  bool shown = false;
  std::string title = host::Tr("DD Tricks");
  /// Seat letters of the columns, from the opening leader on.
  std::array<std::string, 4> seatTitles{};
  /// "!SA" per trick and column; empty where no card is recorded.
  std::array<std::array<std::string, 4>, 13> cells{};
  /// The cells of plays after which the double-dummy result changed.
  std::array<std::array<bool, 4>, 13> nonDD{};
};

struct BoardPanelState {
  std::string idText;  ///< " # 123"
  std::string boardCaption = host::Tr("Board");
  std::string boardText;
  std::string dealerCaption = host::Tr("Dealer");
  int dealer = kNoSeat;
  std::string dealerText;  ///< e.g. "N" or "North"
  std::string vulCaption = host::Tr("Vul");
  std::string vulText;  ///< "None", "N-S", "E-W", "Both", translated
  bool nsVulnerable = false;
  bool ewVulnerable = false;
  std::string dateText;
  std::string seatLetters = "NESW";  ///< for the compass
  int bottomSeat = kSouth;           ///< the compass turns with the table
  /// The wide, low form; used when East or West is at the bottom.
  bool horizontal = false;
};

struct BiddingGridState {
  /// Column titles and players' short names in column order (the bottom seat last).
  std::array<std::string, 4> seatTitles{};
  std::array<std::string, 4> shortNames{};
  /// Columns whose side is vulnerable; their titles are marked.
  std::array<bool, 4> vulnerable{};
  /// Call cells in display form, four per row, from the first row of calls.
  std::vector<std::array<std::string, 4>> calls;
  /// Rows shown at least, the two title rows included.
  int minRows = 5;

  /// Lays out the calls from the dealer's column on; earlier cells of the first row stay empty.
  void PlaceCalls(int bottomSeat, int dealer, const std::vector<std::string>& list) {
    calls.clear();
    int column = BiddingColumnOfSeat(bottomSeat, dealer >= 0 && dealer < 4 ? dealer : bottomSeat);
    for (const std::string& call : list) {
      if (calls.empty() || column == 4) {
        calls.emplace_back();
        if (column == 4) column = 0;
      }
      calls.back()[column++] = call;
    }
  }
  /// For a deal without an auction: the contract text in the declarer's column.
  void PlaceContract(int bottomSeat, int declarer, const std::string& contract) {
    calls.assign(1, {});
    if (declarer >= 0 && declarer < 4)
      calls[0][BiddingColumnOfSeat(bottomSeat, declarer)] = contract;
  }
};

struct ScorePanelState {
  std::string actualCaption = host::Tr("Actual Contract");
  std::string actualContract = "-";  ///< contract with result, escapes allowed
  std::string otherCaption = host::Tr("Other Table");
  std::string otherContract;  ///< empty unless the board has exactly two tables
  /// "Teammates", or the fixed player's name when the bottom player is the fixed player.
  std::string sideCaption = host::Tr("Teammates");
  std::string madeCaption = host::Tr("Made");
  std::string scoreCaption = host::Tr("Score");
  std::string impsCaption = host::Tr("IMPs");  ///< "MP %" for matchpoint scoring
  std::string made, score, imps;
  std::string thisCaption = host::Tr("This Contract");
  std::string nsCaption = host::Tr("N-S"), ewCaption = host::Tr("E-W");
  std::string tricksNS, tricksEW;  ///< tricks of the current play
  std::string ddResultCaption = host::Tr("DD Result");
  std::string ddResult;
};

struct ParPanelState {
  std::string parCaption = host::Tr("Par");
  std::string contractText;  ///< par contract with seat letters, escapes allowed
  std::string scoreText;     ///< "NS   620", "Pass Out   0"
  std::string verdictText;   ///< the DD-bidding classification, or "-"
};

struct DDTableState {
  bool shown = false;
  bool valid = false;  ///< a table is known for the deal
  std::string title = "Maximum DD tricks";
  std::string nsTitle = "N-S", ewTitle = "E-W";
  /// Tricks by seat (North..West) and strain (Clubs..NoTrump).
  std::array<std::array<int, 5>, 4> tricks{};

  /// A cell: the first seat's tricks, or "10 - 9" when the partners differ.
  std::string CellText(int firstSeat, int strain) const {
    const int a = tricks[firstSeat][strain];
    const int b = tricks[(firstSeat + 2) % 4][strain];
    return a == b ? std::to_string(a) : std::to_string(a) + " - " + std::to_string(b);
  }
};

}  // namespace zarvo::viewer

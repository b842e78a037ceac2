#pragma once

#include <array>
#include <string>

#include "model/cards.h"

namespace zarvo::model {

/// One suit of one hand.
struct TSuitData {
  TSuit suit = Clubs;
  char letter = 'C';
  Holding holding = 0;
  int length = 0;
  /// Reserved for the viewer.
  int viewerSlot = 0;

  bool Holds(int rank) const { return rank >= 0 && rank < 32 && (holding >> rank) & 1u; }
  /// Number of cards above rank r.
  int CountAbove(int rank) const;
  /// Lowest rank held; 0 for an empty suit.
  int LowestRank() const;
  /// Bit of the lowest rank held; 0 for an empty suit.
  Holding LowestCardBit() const;
  /// Ace 4, king 3, queen 2, jack 1.
  int Hcp() const;
  /// Recounts the length from the bit set and returns it.
  int Recount();
};

/// Option values selecting the chosen figure of a hand (`PtType`).
enum : int { kPtKaplanRubens = 2, kPtHcp = 3, kPtLosers = 4 };

/// The hand of one seat with its evaluation figures. Four live for the whole run (AppState).
class THands {
 public:
  explicit THands(handtype seat = North);

  handtype seat;
  handtype partner;
  handtype next;
  handtype prev;
  int side;                        ///< side code of the seat (1 NS, 2 EW)
  int nextSide;                    ///< side code of the next seat
  std::array<TSuitData, 4> suits;  ///< Clubs .. Spades
  /// Trump suit for evaluation; NoTrump means none.
  tTrump trump = NoTrump;

  // Evaluation figures (see Evaluate).
  int pattern = 0;  ///< lengths longest first as digits: 4333, 5431, 10300
  int hcp = 0;
  double lengthPoints = 0;
  double hcpPlusLength = 0;
  int aces = 0;
  int kings = 0;
  int controls = 0;
  double losers = 0;
  double kaplanRubens = 0;
  int zar = 0;
  int keyCount = 0;
  double chosenFigure = 0;

  /// Lengths, holdings and HCP to 0.
  void Clear();
  /// Copies four holdings (Clubs .. Spades) in, then recounts and evaluates.
  void SetHoldings(const std::array<Holding, 4>& holdings, int ptType = 0);
  void RecountLengths();
  /// Recomputes every figure; ptType picks the chosen figure (2 KR, 3 HCP, 4 losers, else
  /// HCP plus length points).
  void Evaluate(int ptType = 0);
  /// The figure ptType selects, from the last evaluation.
  double ChosenFigure(int ptType) const;

  int SuitsNotVoid() const;
  /// Highest-ranking suit of the greatest length.
  TSuit LongestSuit() const;
  /// Lowest-ranking suit other than the longest whose length is the pattern's second figure.
  TSuit SecondLongestSuit() const;
  /// Lowest-ranking suit of least length.
  TSuit ShortestSuit() const;
  /// Number of suits in which the rank is held (aces: 14, kings: 13).
  int SuitsHoldingRank(int rank) const;
  int NthHighestRank(TSuit suit, int n) const;
};

/// Kaplan-Rubens value of one suit (before the pattern deduction).
double KaplanRubensSuit(Holding holding);
/// Losers of one suit; trump tells whether it is the hand's trump suit.
double SuitLosers(Holding holding, bool trump);

/// Copies each seat's holdings into its hand and evaluates it.
void FillHands(std::array<THands, 4>& hands, const THandSuitArray& deal, int ptType = 0);
/// The four hands of a fresh run, one per seat.
std::array<THands, 4> MakeHands();
/// The holdings of the four hands.
THandSuitArray HoldingsOf(const std::array<THands, 4>& hands);
int NthHighestRank(const std::array<THands, 4>& hands, handtype seat, TSuit suit, int n);

}  // namespace zarvo::model

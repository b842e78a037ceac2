#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zarvo_solver.h"

namespace {

// Table strains: 0 spades, 1 hearts, 2 diamonds, 3 clubs, 4 no-trump; seats N E S W.
struct TableBuilder {
  ddTableResults table{};
  TableBuilder() {
    for (auto& strain : table.resTable)
      for (int& t : strain) t = 6;
  }
  // Sets the tricks of both partners of `side` (0 NS, 1 EW) in `strain`.
  TableBuilder& Side(int side, int strain, int tricks) {
    table.resTable[strain][side] = table.resTable[strain][side + 2] = tricks;
    for (int other = 1 - side; other < 4; other += 2) table.resTable[strain][other] = 13 - tricks;
    return *this;
  }
  TableBuilder& Seat(int seat, int strain, int tricks) {
    table.resTable[strain][seat] = tricks;
    return *this;
  }
};

struct ParAnswer {
  int score;
  std::vector<std::string> contracts;
};

ParAnswer DealerParOf(TableBuilder b, int dealer, int vulnerable) {
  parResultsDealer res;
  EXPECT_EQ(DealerPar(&b.table, &res, dealer, vulnerable), 1);
  ParAnswer p{res.score, {}};
  for (int i = 0; i < res.number; ++i) p.contracts.push_back(res.contracts[i]);
  return p;
}

TEST(ParTest, NobodyMakesAnythingIsPassedOut) {
  auto par = DealerParOf(TableBuilder(), 0, 1);
  EXPECT_EQ(par.score, 0);
  EXPECT_EQ(par.contracts, std::vector<std::string>{"pass"});
}

TEST(ParTest, OneSideOnly) {
  auto par = DealerParOf(TableBuilder().Side(0, 0, 10), 1, 0);
  EXPECT_EQ(par.score, 420);
  EXPECT_EQ(par.contracts, std::vector<std::string>{"4S-NS"});
  // East-West's game, vulnerable, seen from North-South.
  par = DealerParOf(TableBuilder().Side(1, 1, 10), 0, 1);
  EXPECT_EQ(par.score, -620);
  EXPECT_EQ(par.contracts, std::vector<std::string>{"4H-EW"});
}

TEST(ParTest, OvertricksAndASingleDeclarer) {
  auto par =
      DealerParOf(TableBuilder().Seat(0, 4, 9).Seat(2, 4, 10).Seat(1, 4, 3).Seat(3, 4, 3), 0, 0);
  EXPECT_EQ(par.score, 430);
  EXPECT_EQ(par.contracts, std::vector<std::string>{"3N-S+1"});
}

TEST(ParTest, SingleAndSeveralSacrifices) {
  // North-South vulnerable make 4S; East-West not vulnerable go two down in 5H.
  auto par = DealerParOf(TableBuilder().Side(0, 0, 10).Side(1, 1, 9), 0, 2);
  EXPECT_EQ(par.score, 300);
  EXPECT_EQ(par.contracts, std::vector<std::string>{"5H*-EW-2"});
  // The same with diamonds as good as hearts: both sacrifices are par.
  par = DealerParOf(TableBuilder().Side(0, 0, 10).Side(1, 1, 9).Side(1, 2, 9), 0, 2);
  EXPECT_EQ(par.score, 300);
  EXPECT_EQ(par.contracts, (std::vector<std::string>{"5D*-EW-2", "5H*-EW-2"}));
}

TEST(ParTest, ASacrificeOutbidsTheOtherSidesBestContract) {
  // East-West vulnerable make nine tricks in hearts; North-South make nine in clubs, six in
  // spades, seven in no-trump. 4C doubled one down is par; 1S or 2NT doubled cost the same
  // only because East-West, outbidding them, would meet 4C anyway: no par contracts.
  TableBuilder b;
  b.Side(1, 1, 9).Side(1, 2, 9).Side(1, 0, 7).Side(0, 3, 9).Side(0, 4, 7).Side(0, 0, 6);
  auto par = DealerParOf(b, 2, 3);
  EXPECT_EQ(par.score, -100);
  EXPECT_EQ(par.contracts, std::vector<std::string>{"4C*-NS-1"});
}

// Seven tricks in no-trump for every declarer (the opening lead decides): 1NT for the
// side that gets to bid it first.
TableBuilder OneNoTrumpEach() {
  TableBuilder b;
  for (int seat = 0; seat < 4; ++seat) b.Seat(seat, 4, 7);
  return b;
}

TEST(ParTest, EqualChancesGoToTheSideThatBidsFirst) {
  auto north = DealerParOf(OneNoTrumpEach(), 0, 0);
  EXPECT_EQ(north.score, 90);
  EXPECT_EQ(north.contracts, std::vector<std::string>{"1N-NS"});
  auto east = DealerParOf(OneNoTrumpEach(), 1, 0);
  EXPECT_EQ(east.score, -90);
  EXPECT_EQ(east.contracts, std::vector<std::string>{"1N-EW"});
  EXPECT_EQ(DealerParOf(OneNoTrumpEach(), 2, 0).score, 90);
  EXPECT_EQ(DealerParOf(OneNoTrumpEach(), 3, 0).score, -90);
}

TEST(ParTest, TwoStrainsOfEqualScoreAreBothListed) {
  auto par = DealerParOf(TableBuilder().Side(0, 0, 10).Side(0, 1, 10), 0, 0);
  EXPECT_EQ(par.score, 420);
  EXPECT_EQ(par.contracts, (std::vector<std::string>{"4H-NS", "4S-NS"}));
}

TEST(ParTest, ParWithoutDealerAndBadInput) {
  TableBuilder b = OneNoTrumpEach();
  parResults res;
  ASSERT_EQ(Par(&b.table, &res, 0), 1);
  EXPECT_STREQ(res.parScore[0], "NS 90");
  EXPECT_STREQ(res.parContractsString[0], "1N-NS");
  EXPECT_STREQ(res.parScore[1], "NS -90");
  EXPECT_STREQ(res.parContractsString[1], "1N-EW");

  parResultsDealer dealer;
  EXPECT_EQ(DealerPar(&b.table, &dealer, 4, 0), ZARVO_RETURN_PAR_INPUT);
  EXPECT_EQ(DealerPar(&b.table, &dealer, 0, 4), ZARVO_RETURN_PAR_INPUT);
  EXPECT_EQ(DealerPar(&b.table, nullptr, 0, 0), ZARVO_RETURN_ACCESS);
  b.table.resTable[2][1] = 14;
  EXPECT_EQ(DealerPar(&b.table, &dealer, 0, 0), ZARVO_RETURN_PAR_INPUT);
  EXPECT_EQ(Par(&b.table, &res, 0), ZARVO_RETURN_PAR_INPUT);
}

}  // namespace

/*
 * Works out, for each legal card of the hand to play, how many tricks that hand's side takes from
 * the current trick on, by exhaustive minimax with alpha-beta pruning, and builds random deals and
 * random legal positions. ReferenceScores copies a Position into a local State, plays each legal
 * card into a copy and passes it to NorthSouth. NorthSouth recurses card by card, closes a trick
 * once four cards are down and gives the lead to its winner. The search always counts North-South
 * (even seats) tricks, and an East-West score is converted by subtracting from the tricks left.
 */
#include "reference_solver.h"

#include <algorithm>

namespace zarvo::solver::testing {

namespace {

// hands[seat][suit] is a bitmask with bit r set for rank r (2 to 14); suit and rank hold the
// trick's cards in order from the leader, and count says how many are down (0 to 4).
struct State {
  Holding hands[4][4];
  int trump;
  int leader;
  int count;
  int suit[4];
  int rank[4];
};

// Legal cards of `player` as suit * 16 + rank; returns how many.
int Legal(const State& st, int player, int* cards) {
  int n = 0;
  // Suit must be followed only once a card has been led and the hand still holds that suit;
  // otherwise every card is legal.
  bool follow = st.count > 0 && st.hands[player][st.suit[0]];
  for (int s = 0; s < 4; ++s) {
    if (follow && s != st.suit[0]) continue;
    for (int r = 14; r >= 2; --r)
      if (st.hands[player][s] & (1u << r)) cards[n++] = s * 16 + r;
  }
  return n;
}

// Finds the winning card's index in the trick, then turns it into a seat by offsetting from the
// leader. Leader 3 with index 2 gives seat (3 + 2) & 3 = 1. A trump value of 4 matches no suit, so
// no card ever trumps.
int Winner(const State& st) {
  int win = 0;
  for (int i = 1; i < 4; ++i) {
    if (st.suit[i] == st.suit[win]) {
      if (st.rank[i] > st.rank[win]) win = i;
    } else if (st.suit[i] == st.trump) {
      win = i;
    }
  }
  return (st.leader + win) & 3;
}

// Tricks North-South take from here: minimax over every legal card, with alpha-beta as
// the only shortcut.
int NorthSouth(State& st, int alpha, int beta) {
  // A finished trick scores one for North-South when the winner's seat is even. Play then goes on
  // with a fresh trick, and alpha and beta shift by that trick because the recursive value leaves
  // it out.
  if (st.count == 4) {
    const int winner = Winner(st);
    const int won = (winner & 1) == 0;
    State next = st;
    next.leader = winner;
    next.count = 0;
    return won + NorthSouth(next, alpha - won, beta - won);
  }
  const int player = (st.leader + st.count) & 3;
  int cards[13];
  const int n = Legal(st, player, cards);
  // The hand to play has no cards left, so nothing more is scored.
  if (n == 0) return 0;  // no cards left at all
  const bool ns = (player & 1) == 0;
  // Starting values lie outside any reachable score so the first card replaces them; the loop
  // stops as soon as alpha meets beta.
  int best = ns ? -1 : 99;
  for (int i = 0; i < n && alpha < beta; ++i) {
    const int s = cards[i] / 16, r = cards[i] % 16;
    // The card moves into the trick in place and is restored after the recursion, so st is
    // unchanged when this returns.
    st.hands[player][s] &= Holding(~(1u << r));
    st.suit[st.count] = s;
    st.rank[st.count] = r;
    ++st.count;
    const int value = NorthSouth(st, alpha, beta);
    --st.count;
    st.hands[player][s] |= Holding(1u << r);
    if (ns) {
      best = std::max(best, value);
      alpha = std::max(alpha, value);
    } else {
      best = std::min(best, value);
      beta = std::min(beta, value);
    }
  }
  return best;
}

}  // namespace

std::vector<ReferenceCard> ReferenceScores(const Position& p) {
  State st{};
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) st.hands[h][s] = p.hands[h][s];
  st.trump = p.trump;
  st.leader = p.leader;
  st.count = p.trickCards;
  for (int i = 0; i < p.trickCards; ++i) {
    st.suit[i] = p.trickSuit[i];
    st.rank[i] = p.trickRank[i];
  }
  const int player = (p.leader + p.trickCards) & 3;
  int left = 0;
  for (int s = 0; s < 4; ++s)
    for (Holding h = st.hands[player][s]; h; h &= Holding(h - 1)) ++left;
  std::vector<ReferenceCard> result;
  int cards[13];
  int n = Legal(st, player, cards);
  for (int i = 0; i < n; ++i) {
    int s = cards[i] / 16, r = cards[i] % 16;
    State next = st;
    next.hands[player][s] &= Holding(~(1u << r));
    next.suit[next.count] = s;
    next.rank[next.count] = r;
    ++next.count;
    int ns = NorthSouth(next, -1, 99);
    // East-West gets what North-South does not: with 5 tricks left and North-South taking 2, the
    // score is 3.
    result.push_back({s, r, (player & 1) == 0 ? ns : left - ns});
  }
  return result;
}

void RandomDeal(std::mt19937& rng, Holding hands[4][4]) {
  std::vector<int> deck(52);
  for (int i = 0; i < 52; ++i) deck[i] = i;
  std::shuffle(deck.begin(), deck.end(), rng);
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) hands[h][s] = 0;
  // Card v goes to suit v / 13 with rank v % 13 + 2, so 27 is suit 2, rank 3; hand i / 13 takes 13
  // cards each.
  for (int i = 0; i < 52; ++i) hands[i / 13][deck[i] / 13] |= Holding(1u << (deck[i] % 13 + 2));
}

Position RandomPosition(std::mt19937& rng, int cards, int trickCards) {
  Position p;
  std::vector<int> deck(52);
  for (int i = 0; i < 52; ++i) deck[i] = i;
  std::shuffle(deck.begin(), deck.end(), rng);
  // Values 0 to 3 name a trump suit and 4 matches none.
  p.trump = int(rng() % 5);
  p.leader = int(rng() % 4);
  p.trickCards = trickCards;
  int next = 0;
  for (int i = 0; i < 4; ++i) {
    int seat = (p.leader + i) & 3;
    // Seats yet to play to the trick keep one card more than those that have played.
    int n = cards + (trickCards > 0 ? 1 : 0);
    // Draws continue through the one shuffled deck, so four hands of n cards need 4 * n to be at
    // most 52.
    for (int c = 0; c < n; ++c, ++next)
      p.hands[seat][deck[next] / 13] |= Holding(1u << (deck[next] % 13 + 2));
  }
  // Play the trick cards legally from the hands that were dealt one more card.
  for (int i = 0; i < trickCards; ++i) {
    int seat = (p.leader + i) & 3;
    std::vector<std::pair<int, int>> legal;
    // Follows the suit of the first trick card when the seat holds it, as Legal does.
    bool follow = i > 0 && p.hands[seat][p.trickSuit[0]];
    for (int s = 0; s < 4; ++s) {
      if (follow && s != p.trickSuit[0]) continue;
      for (int r = 2; r <= 14; ++r)
        if (p.hands[seat][s] & (1u << r)) legal.emplace_back(s, r);
    }
    auto [s, r] = legal[rng() % legal.size()];
    p.hands[seat][s] &= Holding(~(1u << r));
    p.trickSuit[i] = s;
    p.trickRank[i] = r;
  }
  return p;
}

}  // namespace zarvo::solver::testing

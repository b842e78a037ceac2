#include "engine.h"

#include <algorithm>

namespace zarvo::solver {

namespace {

inline uint64_t SuitBits(int suit, Holding h) {
  return uint64_t(h) << (16 * suit);
}
inline Holding SuitOf(uint64_t bits, int suit) {
  return Holding(bits >> (16 * suit));
}
inline int LengthShift(int seat, int suit) {
  return 4 * (seat * 4 + suit);
}

// Removes the two-bit lane `index` from a pattern, moving the lower cards up.
inline uint32_t RemoveLane(uint32_t pattern, int index) {
  const uint32_t keep = (1u << (2 * index)) - 1;
  return (pattern & keep) | ((pattern >> 2) & ~keep);
}

// Classes of equal cards searched as one at nodes where every move failed, whose top card no
// relied-on rank covered yet: per suit, eight bits, the highest class top above the lowest
// class bottom. Should a table entry come to rely on such a top card, it must rely on the
// whole class (see Engine::Search).
inline uint32_t ClassLane(uint32_t classes, int suit) {
  return (classes >> (8 * suit)) & 0xFF;
}
inline uint32_t MergeClasses(uint32_t a, uint32_t b) {
  if (!a || !b) return a | b;
  uint32_t out = 0;
  for (int s = 0; s < 4; ++s) {
    const uint32_t x = ClassLane(a, s), y = ClassLane(b, s);
    uint32_t lane = x | y;
    if (x && y) lane = (std::max(x >> 4, y >> 4) << 4) | std::min(x & 15, y & 15);
    out |= lane << (8 * s);
  }
  return out;
}

// The top `count` cards of a holding.
inline Holding TopCards(Holding all, int count) {
  int drop = CountCards(all) - count;
  while (drop-- > 0) all &= Holding(all - 1);
  return all;
}

}  // namespace

Engine::Engine(std::size_t tableBytes, EngineOptions options) : m_options(options) {
  if (options.compactTable) {
    m_compact = std::make_unique<CompactTable>(tableBytes);
  } else {
    m_trie = std::make_unique<TranspositionTable>(tableBytes);
  }
}

void Engine::ClearTable() {
  if (m_compact) m_compact->Clear();
  if (m_trie) m_trie->Clear();
}

std::size_t Engine::TableEntries() const {
  return m_compact ? m_compact->EntriesUsed() : m_trie->EntriesUsed();
}

int Engine::TableLookup(const uint32_t pattern[4], int need, uint8_t depth[4]) {
  const Trick& tr = m_tricks[m_trick];
  if (m_compact) return m_compact->Lookup(tr.lengths, tr.leader, m_trump, pattern, need, depth);
  return m_trie->Lookup(tr.lengths, tr.leader, m_trump, pattern, need, depth);
}

void Engine::TableStore(const uint8_t depth[4], int lower, int upper) {
  const Trick& tr = m_tricks[m_trick];
  if (m_compact) {
    m_compact->Store(tr.lengths, tr.leader, m_trump, tr.pattern, depth, lower, upper);
  } else {
    m_trie->Store(tr.lengths, tr.leader, m_trump, tr.pattern, depth, lower, upper);
  }
}

int Engine::PlayerToMove() const {
  const Trick& tr = m_tricks[m_trick];
  return (tr.leader + tr.count) & 3;
}

void Engine::Setup(const Position& p) {
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) m_hands[h][s] = p.hands[h][s] & kFullSuit;
  m_trump = p.trump;
  m_trick = 0;
  Trick& tr = m_tricks[0];
  tr.leader = p.leader;
  tr.count = p.trickCards;
  int owner[4][16];
  for (int s = 0; s < 4; ++s) {
    tr.all[s] = 0;
    for (int h = 0; h < 4; ++h) {
      tr.all[s] |= m_hands[h][s];
      for (Holding c = m_hands[h][s]; c; c &= Holding(c - 1)) owner[s][LowestRank(c)] = h;
    }
  }
  for (int i = 0; i < tr.count; ++i) {
    tr.suit[i] = uint8_t(p.trickSuit[i]);
    tr.rank[i] = uint8_t(p.trickRank[i]);
    tr.all[tr.suit[i]] |= RankBit(tr.rank[i]);
    owner[tr.suit[i]][tr.rank[i]] = (tr.leader + i) & 3;
    int win = i == 0 ? 0 : tr.winAfter[i - 1];
    if (i > 0) {
      bool beats = tr.suit[i] == tr.suit[win] ? tr.rank[i] > tr.rank[win] : tr.suit[i] == m_trump;
      if (beats) win = i;
    }
    tr.winAfter[i] = uint8_t(win);
  }
  tr.lengths = 0;
  for (int s = 0; s < 4; ++s) {
    uint32_t pattern = 0;
    int lane = 0;
    for (int r = 14; r >= 2; --r) {
      if (!(tr.all[s] & RankBit(r))) continue;
      pattern |= uint32_t(owner[s][r]) << (2 * lane++);
      tr.lengths += uint64_t(1) << LengthShift(owner[s][r], s);
    }
    tr.pattern[s] = pattern;
  }
  int player = (tr.leader + tr.count) & 3;
  tr.left = 0;
  for (int s = 0; s < 4; ++s) tr.left += CountCards(m_hands[player][s]);
}

int Engine::GenerateMoves(int player, Move* moves) const {
  const Trick& tr = m_tricks[m_trick];
  int first = 0, last = 3;
  if (tr.count > 0 && m_hands[player][tr.suit[0]]) first = last = tr.suit[0];
  int n = 0;
  for (int s = first; s <= last; ++s) {
    const Holding held = m_hands[player][s];
    // Cards of the other hands, those played to this trick included, split the held
    // cards into runs of equals.
    const Holding others = tr.all[s] & ~held;
    Holding rest = held;
    while (rest) {
      const int top = HighestRank(rest);
      const Holding below = others & Below(top);
      const Holding run = below ? Holding(rest & Above(HighestRank(below))) : rest;
      rest ^= run;
      moves[n++] = Move{uint8_t(s), uint8_t(top), Holding(run ^ RankBit(top)), 0};
    }
  }
  return n;
}

void Engine::OrderMoves(int player, Move* moves, int count) const {
  if (count < 2) return;
  const Trick& tr = m_tricks[m_trick];
  const int k = tr.count;
  const bool nt = m_trump == kNoTrump;
  const int partner = (player + 2) & 3, lho = (player + 1) & 3, rho = (player + 3) & 3;
  auto hasTrumps = [&](int seat) { return !nt && m_hands[seat][m_trump] != 0; };
  auto topOf = [&](int seat, int suit) {
    return m_hands[seat][suit] ? HighestRank(m_hands[seat][suit]) : 0;
  };
  // Whether `seat` can ruff a lead of `suit`.
  auto ruffs = [&](int seat, int suit) {
    return !nt && suit != m_trump && !m_hands[seat][suit] && hasTrumps(seat);
  };

  if (k == 0) {
    // What decides a lead is mostly the suit's: compute that once per suit.
    struct SuitFacts {
      int oppTop, lhoTop, rhoTop, partnerTop;
      bool oppRuff, partnerRuffs;
      int bonus;  // trumps: drawing them or not; no-trump: length
    } facts[4];
    for (int s = 0; s < 4; ++s) {
      if (!m_hands[player][s]) continue;
      SuitFacts& f = facts[s];
      f.lhoTop = topOf(lho, s);
      f.rhoTop = topOf(rho, s);
      f.partnerTop = topOf(partner, s);
      f.oppTop = std::max(f.lhoTop, f.rhoTop);
      f.oppRuff = ruffs(lho, s) || ruffs(rho, s);
      f.partnerRuffs = ruffs(partner, s);
      f.bonus = 0;
      if (nt) {
        f.bonus = 2 * CountCards(m_hands[player][s]) + CountCards(m_hands[partner][s]);
      } else if (s == m_trump) {
        // Drawing trumps pays when ours are longer; leading into theirs rarely does.
        const int ours = CountCards(m_hands[player][s]) + CountCards(m_hands[partner][s]);
        const int theirs = CountCards(m_hands[lho][s]) + CountCards(m_hands[rho][s]);
        f.bonus = theirs == 0 ? -20 : ours > theirs ? 10 : -15;
      }
    }
    for (int i = 0; i < count; ++i) {
      Move& m = moves[i];
      const int s = m.suit, r = m.rank;
      const SuitFacts& f = facts[s];
      int w = f.bonus;
      if (!nt && s == m_trump) {
        w += r > f.oppTop ? 25 : -r;
      } else if (f.oppRuff) {
        w += -60 - r;
      } else if (r > f.oppTop) {
        w += 60;  // a winner
      } else if (f.partnerTop > f.oppTop) {
        w += 45 - r;  // over to partner's winner
      } else if (f.partnerRuffs) {
        w += 40 - r;  // partner ruffs
      } else {
        // Lead through the hand on the left, low, or from a sequence.
        w += (m.equals ? 10 : 0) - r;
        if (f.lhoTop > f.rhoTop) w += 8;
        if (f.rhoTop > f.partnerTop && f.rhoTop > r) w -= 8;
      }
      m.weight = w;
    }
    // The lead that cut last at this trick, elsewhere in the tree, is likely to cut here.
    const CutLead& cut = m_cutLead[m_trick];
    if (cut.seat == player) {
      for (int i = 0; i < count; ++i)
        if (moves[i].suit == cut.suit &&
            (moves[i].rank == cut.rank || (moves[i].equals & RankBit(cut.rank))))
          moves[i].weight += 65;
    }
  } else {
    const int led = tr.suit[0];
    const int win = tr.winAfter[k - 1];
    const int ws = tr.suit[win], wr = tr.rank[win];
    const bool partnerWins = ((((tr.leader + win) & 3) ^ player) & 1) == 0;
    const bool last = k == 3;
    for (int i = 0; i < count; ++i) {
      Move& m = moves[i];
      const int s = m.suit, r = m.rank;
      const bool beats = s == ws ? r > wr : (!nt && s == m_trump);
      // Does the card also stand against the opponent still to play?
      bool holds = beats;
      if (beats && !last) {
        // Second and third hand have one opponent still to play: the next seat.
        const int opp = lho;
        if (s == led) {
          holds = m_hands[opp][led] ? topOf(opp, led) < r : !ruffs(opp, led);
        } else {  // a ruff: over-ruffed?
          holds = m_hands[opp][led] || topOf(opp, m_trump) < r;
        }
      }
      int w;
      if (s == led) {
        if (partnerWins) {
          // Partner's card: play low unless it may be beaten behind us and we can help.
          w = 40 - r;
          if (!last && holds) {
            const bool partnerSafe = m_hands[lho][led] ? topOf(lho, led) < wr : !ruffs(lho, led);
            if (!partnerSafe) w = 50 - r / 2;
          }
        } else if (holds) {
          w = 70 - r;  // win as cheaply as possible
        } else if (beats) {
          w = k == 1 ? 20 - r : 35 + r / 2;  // second hand low, third hand high
        } else {
          w = 30 - r;
        }
      } else if (!nt && s == m_trump) {
        if (partnerWins)
          w = -40 - r;
        else if (holds)
          w = 65 - r;
        else if (beats)
          w = 10 - r;
        else
          w = -50 - r;  // under-ruff
      } else {
        // A discard: a low card of a suit that has no winner to keep.
        const Holding mine = m_hands[player][s];
        const int allTop = std::max({topOf(0, s), topOf(1, s), topOf(2, s), topOf(3, s)});
        w = -r;
        if (r == allTop) w -= 20;
        if (CountCards(mine) == 1 && topOf(partner, s) < allTop) w += 5;
      }
      m.weight = w;
    }
  }
  for (int i = 1; i < count; ++i) {
    Move m = moves[i];
    int j = i - 1;
    while (j >= 0 && moves[j].weight < m.weight) {
      moves[j + 1] = moves[j];
      --j;
    }
    moves[j + 1] = m;
  }
}

int Engine::OwnQuickTricks(const Holding (&hands)[4][4], int leader, int need,
                           uint64_t& relevant) const {
  const int partner = (leader + 2) & 3, lho = (leader + 1) & 3, rho = (leader + 3) & 3;
  const bool nt = m_trump == kNoTrump;
  const int lhoTrumps = nt ? 0 : CountCards(hands[lho][m_trump]);
  const int rhoTrumps = nt ? 0 : CountCards(hands[rho][m_trump]);
  const int partnerTrumps = nt ? 0 : CountCards(hands[partner][m_trump]);
  int won[4] = {}, total = 0, extraSuit = -1;
  uint8_t winners[4][13];
  int extraRank[4] = {};
  Holding suitCards[4] = {};
  for (int s = 0; s < 4; ++s) {
    const Holding mine = hands[leader][s];
    if (!mine) continue;
    const Holding h1 = hands[lho][s], h2 = hands[rho][s], hp = hands[partner][s];
    suitCards[s] = Holding(mine | h1 | h2 | hp);
    const int len1 = CountCards(h1), len2 = CountCards(h2), lenP = CountCards(hp);
    const int max1 = h1 ? HighestRank(h1) : 0, max2 = h2 ? HighestRank(h2) : 0;
    const int maxP = hp ? HighestRank(hp) : 0;
    const bool sideSuit = !nt && s != m_trump;
    Holding rest = mine;
    for (int j = 1; rest; ++j) {
      const int c = HighestRank(rest);
      rest ^= RankBit(c);
      // An opponent beats the card while he keeps a higher one, or ruffs once void.
      if (len1 >= j ? max1 > c : sideSuit && lhoTrumps) break;
      if (len2 >= j ? max2 > c : sideSuit && rhoTrumps) break;
      // Partner may have to overtake (or ruff); the trick is ours but the lead may go.
      bool keepsLead = lenP >= j ? maxP < c : !sideSuit || partnerTrumps == 0;
      if (!keepsLead) {
        extraRank[s] = c;
        if (extraSuit < 0 || won[extraSuit] < won[s]) extraSuit = s;
        break;
      }
      winners[s][won[s]++] = uint8_t(c);
    }
    total += won[s];
  }
  if (extraSuit >= 0) ++total;
  // A cut relies only on the winners it needs, from the top of the longest runs: the fewer
  // cards a table entry relies on, the more positions share it.
  relevant = 0;
  if (total < need) return total;
  int remaining = need;
  bool used[4] = {};
  while (remaining > 0) {
    int pick = -1;
    for (int s = 0; s < 4; ++s)
      if (!used[s] && won[s] && (pick < 0 || won[s] > won[pick])) pick = s;
    if (pick < 0) break;
    used[pick] = true;
    const int taken = std::min(won[pick], remaining);
    relevant |= SuitBits(pick, Holding(suitCards[pick] & ~Below(winners[pick][taken - 1])));
    remaining -= taken;
  }
  if (remaining > 0)
    relevant |= SuitBits(extraSuit, Holding(suitCards[extraSuit] & ~Below(extraRank[extraSuit])));
  return total;
}

int Engine::QuickTricks(int leader, int need, uint64_t& relevant) const {
  int best = OwnQuickTricks(m_hands, leader, need, relevant);
  if (best >= need) return best;
  const int partner = (leader + 2) & 3, lho = (leader + 1) & 3, rho = (leader + 3) & 3;
  // Cross to partner with a small card to a winner of his, then count his tricks. The
  // opponents must follow to the crossing trick (a void one could discard or ruff, so such
  // suits are left out) and are assumed to keep their highest cards.
  for (int e = 0; e < 4; ++e) {
    const Holding mine = m_hands[leader][e], hp = m_hands[partner][e];
    const Holding h1 = m_hands[lho][e], h2 = m_hands[rho][e];
    if (!mine || !hp || !h1 || !h2) continue;
    const int top = HighestRank(hp);
    if (top < HighestRank(h1) || top < HighestRank(h2) || top < LowestRank(mine)) continue;
    Holding after[4][4];
    for (int h = 0; h < 4; ++h)
      for (int s = 0; s < 4; ++s) after[h][s] = m_hands[h][s];
    after[leader][e] &= Holding(~RankBit(LowestRank(mine)));
    after[partner][e] &= Holding(~RankBit(top));
    after[lho][e] &= Holding(~RankBit(LowestRank(h1)));
    after[rho][e] &= Holding(~RankBit(LowestRank(h2)));
    uint64_t rel = 0;
    const int tricks = 1 + OwnQuickTricks(after, partner, need - 1, rel);
    if (tricks > best) {
      best = tricks;
      relevant = rel | SuitBits(e, Holding((mine | hp | h1 | h2) & ~Below(top)));
      if (best >= need) break;
    }
  }
  return best;
}

void Engine::CountSureTrumps(SureTrumps& sure) const {
  // Of a hand's top i trumps, each in a trick of its own, the other side can beat only those
  // its higher trumps meet, one a trick: at most a of them, a being its trumps above the i-th
  // card. The rest win, or fall in tricks the partner wins (a trump cannot be discarded).
  // One pass from the top counts every hand's cards and each side's cards above.
  const int t = m_trump;
  const Holding h1 = m_hands[1][t], h2 = m_hands[2][t], h3 = m_hands[3][t];
  int held[4] = {}, above[2] = {};
  sure = SureTrumps{};
  for (Holding rest = Holding(m_hands[0][t] | h1 | h2 | h3); rest;) {
    const int c = HighestRank(rest);
    const Holding bit = RankBit(c);
    rest ^= bit;
    const int owner = (h1 & bit) ? 1 : (h2 & bit) ? 2 : (h3 & bit) ? 3 : 0;
    const int tricks = ++held[owner] - above[(owner & 1) ^ 1];
    if (tricks > sure.tricks[owner]) {
      sure.tricks[owner] = tricks;
      sure.lowest[owner] = c;
    }
    ++above[owner & 1];
  }
}

int Engine::SideSureTrumpTricks(const SureTrumps& sure, int seat, uint64_t& relevant) const {
  relevant = 0;
  if (m_trump == kNoTrump) return 0;
  const int partner = (seat + 2) & 3;
  const int a = sure.tricks[seat], b = sure.tricks[partner];
  if (a == 0 && b == 0) return 0;
  const int low = a >= b ? sure.lowest[seat] : sure.lowest[partner];
  const Holding all =
      m_hands[0][m_trump] | m_hands[1][m_trump] | m_hands[2][m_trump] | m_hands[3][m_trump];
  relevant = SuitBits(m_trump, Holding(all & ~Below(low)));
  return std::max(a, b);
}

int Engine::OpponentSureTricks(int leader, const SureTrumps& trumps, uint64_t& relevant) const {
  const int partner = (leader + 2) & 3, lho = (leader + 1) & 3, rho = (leader + 3) & 3;
  const bool nt = m_trump == kNoTrump;
  relevant = 0;
  int sure = 0;
  if (!nt) sure = SideSureTrumpTricks(trumps, lho, relevant);
  if (sure == 0) {
    // Does every lead lose this trick to an opponent's top card?
    const bool partnerTrumps = !nt && m_hands[partner][m_trump];
    uint64_t now = 0;
    for (int s = 0; s < 4; ++s) {
      if (!m_hands[leader][s]) continue;
      const Holding all = m_hands[0][s] | m_hands[1][s] | m_hands[2][s] | m_hands[3][s];
      const Holding top = RankBit(HighestRank(all));
      if (!((m_hands[lho][s] | m_hands[rho][s]) & top)) return 0;
      if (!nt && s != m_trump && !m_hands[partner][s] && partnerTrumps) return 0;
      now |= SuitBits(s, top);
    }
    relevant = now;
    sure = 1;
  }
  return sure;
}

bool Engine::LastTrick(uint64_t& relevant) {
  const Trick& tr = m_tricks[m_trick];
  int suit[4], rank[4];
  for (int i = 0; i < 4; ++i) {
    int seat = (tr.leader + i) & 3;
    for (int s = 0; s < 4; ++s)
      if (m_hands[seat][s]) {
        suit[i] = s;
        rank[i] = HighestRank(m_hands[seat][s]);
        break;
      }
  }
  int win = 0;
  bool byRank = false;
  for (int i = 1; i < 4; ++i) {
    if (suit[i] == suit[win]) {
      if (rank[i] > rank[win]) win = i;
    } else if (suit[i] == m_trump) {
      win = i;
    }
  }
  for (int i = 0; i < 4; ++i)
    if (i != win && suit[i] == suit[win]) byRank = true;
  relevant = byRank ? SuitBits(suit[win], RankBit(rank[win])) : 0;
  return (((tr.leader + win) & 3) & 1) == m_sideA;
}

bool Engine::PlayAndSearch(int player, const Move& move, int target, Relevance& relevant) {
  Trick& tr = m_tricks[m_trick];
  const int k = tr.count;
  const int s = move.suit, r = move.rank;
  m_hands[player][s] ^= RankBit(r);
  tr.suit[k] = uint8_t(s);
  tr.rank[k] = uint8_t(r);
  int win = 0;
  if (k > 0) {
    win = tr.winAfter[k - 1];
    bool beats = s == tr.suit[win] ? r > tr.rank[win] : s == m_trump;
    if (beats) win = k;
  }
  tr.winAfter[k] = uint8_t(win);
  tr.count = k + 1;
  bool result;
  if (k < 3) {
    result = Search(target, relevant);
  } else {
    const int winner = (tr.leader + win) & 3;
    const int ws = tr.suit[win], wr = tr.rank[win];
    bool byRank = false;
    for (int i = 0; i < 4; ++i)
      if (i != win && tr.suit[i] == ws) byRank = true;
    Trick& next = m_tricks[m_trick + 1];
    next.leader = winner;
    next.count = 0;
    next.left = tr.left - 1;
    next.lengths = tr.lengths;
    for (int t = 0; t < 4; ++t) {
      next.all[t] = tr.all[t];
      next.pattern[t] = tr.pattern[t];
    }
    for (int i = 0; i < 4; ++i) {
      const int cs = tr.suit[i], cr = tr.rank[i];
      next.pattern[cs] = RemoveLane(next.pattern[cs], CountCards(next.all[cs] & Above(cr)));
      next.all[cs] ^= RankBit(cr);
      next.lengths -= uint64_t(1) << LengthShift((tr.leader + i) & 3, cs);
    }
    ++m_trick;
    result = Search(target - (((winner & 1) == m_sideA) ? 1 : 0), relevant);
    --m_trick;
    if (byRank) relevant.ranks |= SuitBits(ws, RankBit(wr));
  }
  tr.count = k;
  m_hands[player][s] ^= RankBit(r);
  return result;
}

bool Engine::Search(int target, Relevance& relevant) {
  ++m_nodes;
  Trick& tr = m_tricks[m_trick];
  const int k = tr.count;
  const int player = (tr.leader + k) & 3;
  const bool maxNode = (player & 1) == m_sideA;
  bool leaderIsA = false;
  int n = 0;
  if (k == 0) {
    n = tr.left;
    relevant = Relevance{};
    if (target <= 0) return true;
    if (target > n) return false;
    if (n == 1) return LastTrick(relevant.ranks);
    leaderIsA = (tr.leader & 1) == m_sideA;
    if (m_options.laterTricks) {
      SureTrumps trumps;
      if (m_trump != kNoTrump) CountSureTrumps(trumps);
      uint64_t rel;
      int l = OpponentSureTricks(tr.leader, trumps, rel);
      if (leaderIsA ? n - l < target : l >= target) {
        relevant.ranks = rel;
        return !leaderIsA;
      }
      const int o = SideSureTrumpTricks(trumps, tr.leader, rel);
      if (leaderIsA ? o >= target : n - o < target) {
        relevant.ranks = rel;
        return leaderIsA;
      }
    }
    if (m_options.transpositionTable) {
      uint8_t depth[4];
      int need = leaderIsA ? target : n - target + 1;
      int hit = TableLookup(tr.pattern, need, depth);
      if (hit) {
        for (int s = 0; s < 4; ++s)
          if (depth[s]) relevant.ranks |= SuitBits(s, TopCards(tr.all[s], depth[s]));
        return leaderIsA ? hit > 0 : hit < 0;
      }
    }
    // Quick tricks come after the table, which already decides most positions they would.
    // Near the end a search relies on fewer cards than a quick-trick count does, and its
    // table entries serve more positions: measured, quick tricks pay with five tricks or more.
    if (m_options.quickTricks && n >= 5) {
      uint64_t rel;
      int q = QuickTricks(tr.leader, leaderIsA ? target : n - target + 1, rel);
      if (leaderIsA ? q >= target : n - q < target) {
        relevant.ranks = rel;
        return leaderIsA;
      }
    }
  }

  Move* moves = m_moves[m_trick * 4 + k];
  const int count = GenerateMoves(player, moves);
  if (m_options.moveOrdering) OrderMoves(player, moves, count);

  bool result = !maxNode;
  Relevance all;
  // Per suit: a failed move relied on no card below this rank, so any other card of the
  // suit below it, which differs from that move only down there, fails as well. Such moves
  // need no care for their equals either: every card down there is covered.
  int irrelevantBelow[4] = {};
  uint32_t covered = 0;  // moves whose cards all lie below what a failed move relied on
  for (int i = 0; i < count; ++i) {
    const Move& move = moves[i];
    if (move.rank < irrelevantBelow[move.suit]) {
      covered |= 1u << i;
      continue;
    }
    Relevance rel;
    if (PlayAndSearch(player, move, target, rel) == maxNode) {
      result = maxNode;
      all = rel;
      if (k == 0) m_cutLead[m_trick] = CutLead{int8_t(player), move.suit, move.rank};
      break;
    }
    all.ranks |= rel.ranks;
    all.classes = MergeClasses(all.classes, rel.classes);
    if (m_options.irrelevantCards) {
      const Holding relied = SuitOf(rel.ranks, move.suit);
      const uint32_t lane = ClassLane(rel.classes, move.suit);
      int lowest = relied ? LowestRank(relied) : 15;
      if (lane) lowest = std::min(lowest, int(lane & 15));
      if (move.rank < lowest) {
        irrelevantBelow[move.suit] = std::max(irrelevantBelow[move.suit], lowest);
        covered |= 1u << i;
      }
    }
  }
  if (result != maxNode) {
    // Every move failed, and each stood for its equals as well. A position that agrees on
    // the cards relied on must offer the same choice: once a class's top card is relied
    // on, so is its lowest, or another hand's card could come between them there. Classes
    // whose top is not relied on yet go up with the ranks, to be settled where stored.
    for (int i = 0; i < count; ++i) {
      if (!moves[i].equals || (covered >> i & 1)) continue;
      const int suit = moves[i].suit, top = moves[i].rank;
      const int low = LowestRank(moves[i].equals);
      if (SuitOf(all.ranks, suit) & ~Above(top))
        all.ranks |= SuitBits(suit, RankBit(low));
      else
        all.classes = MergeClasses(all.classes, uint32_t((top << 4) | low) << (8 * suit));
    }
  }
  relevant = all;

  if (k == 0 && m_options.transpositionTable) {
    uint8_t depth[4];
    for (int s = 0; s < 4; ++s) {
      Holding rel = SuitOf(all.ranks, s) & tr.all[s];
      const uint32_t lane = ClassLane(all.classes, s);
      if (rel && lane && (lane >> 4) >= uint32_t(LowestRank(rel))) rel |= RankBit(lane & 15);
      depth[s] = rel ? uint8_t(CountCards(tr.all[s] & ~Below(LowestRank(rel)))) : 0;
    }
    int lower, upper;
    if (leaderIsA) {
      lower = result ? target : 0;
      upper = result ? n : target - 1;
    } else {
      lower = result ? 0 : n - target + 1;
      upper = result ? n - target : n;
    }
    TableStore(depth, lower, upper);
  }
  return result;
}

bool Engine::ProbeMove(const Move& move, int target) {
  Relevance rel;
  return PlayAndSearch(PlayerToMove(), move, target, rel);
}

int Engine::ExactValue(int guess, bool afterMove, const Move* move) {
  const int n = m_tricks[0].left;
  if (n == 0) return 0;
  auto probe = [&](int target) {
    Relevance rel;
    return afterMove ? ProbeMove(*move, target) : Search(target, rel);
  };
  guess = std::clamp(guess, 1, n);
  if (probe(guess)) {
    int lo = guess;
    while (lo < n && probe(lo + 1)) ++lo;
    return lo;
  }
  int hi = guess - 1;
  while (hi > 0 && !probe(hi)) --hi;
  return hi;
}

int Engine::BestScore(const Position& position) {
  Setup(position);
  m_sideA = PlayerToMove() & 1;
  return ExactValue((m_tricks[0].left + 1) / 2, false, nullptr);
}

bool Engine::Reaches(const Position& position, int target) {
  Setup(position);
  m_sideA = PlayerToMove() & 1;
  Relevance rel;
  return Search(target, rel);
}

int Engine::RootMoves(const Position& position, Move* moves) {
  Setup(position);
  const int player = PlayerToMove();
  m_sideA = player & 1;
  const int count = GenerateMoves(player, moves);
  if (m_options.moveOrdering) OrderMoves(player, moves, count);
  return count;
}

namespace {

/// Best score first; equal scores by suit, then from the highest rank down.
void SortByScore(std::vector<CardScore>& cards) {
  std::stable_sort(cards.begin(), cards.end(), [](const CardScore& a, const CardScore& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.suit != b.suit) return a.suit < b.suit;
    return a.rank > b.rank;
  });
}

}  // namespace

std::vector<CardScore> Engine::ScoreCards(const Position& position) {
  Move moves[13];
  const int count = RootMoves(position, moves);
  std::vector<CardScore> result;
  int best = -1;
  for (int i = 0; i < count; ++i) {
    int guess = best >= 0 ? best : (m_tricks[0].left + 1) / 2;
    int score = ExactValue(guess, true, &moves[i]);
    best = std::max(best, score);
    result.push_back(CardScore{moves[i].suit, moves[i].rank, moves[i].equals, score});
  }
  SortByScore(result);
  return result;
}

std::vector<CardScore> Engine::ScoreCardsForTarget(const Position& position, int target) {
  Move moves[13];
  const int count = RootMoves(position, moves);
  std::vector<CardScore> result;
  for (int i = 0; i < count; ++i) {
    bool reaches = ProbeMove(moves[i], target);
    result.push_back(
        CardScore{moves[i].suit, moves[i].rank, moves[i].equals, reaches ? target : 0});
  }
  SortByScore(result);
  return result;
}

std::vector<CardScore> Engine::Solve(const Position& position, int target, int solutions) {
  if (solutions >= 3)
    return target < 0 ? ScoreCards(position) : ScoreCardsForTarget(position, target);
  Move moves[13];
  const int count = RootMoves(position, moves);
  const int goal = target < 0 ? ExactValue((m_tricks[0].left + 1) / 2, false, nullptr) : target;
  std::vector<CardScore> result;
  for (int i = 0; i < count; ++i) {
    if (goal == 0 || ProbeMove(moves[i], goal)) {
      result.push_back(CardScore{moves[i].suit, moves[i].rank, moves[i].equals, goal});
      if (solutions == 1) break;
    }
  }
  if (result.empty() && count > 0)
    result.push_back(CardScore{moves[0].suit, moves[0].rank, moves[0].equals, 0});
  std::sort(result.begin(), result.end(), [](const CardScore& a, const CardScore& b) {
    return a.suit != b.suit ? a.suit < b.suit : a.rank > b.rank;
  });
  return result;
}

std::vector<CardScore> Engine::PlayableCards(const Position& position) {
  Setup(position);
  Move moves[13];
  const int count = GenerateMoves(PlayerToMove(), moves);
  std::vector<CardScore> result;
  for (int i = 0; i < count; ++i)
    result.push_back(CardScore{moves[i].suit, moves[i].rank, moves[i].equals, 0});
  return result;
}

void Engine::SolveStrain(const Holding hands[4][4], int strain, int declarerTricks[4]) {
  Position p;
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) p.hands[h][s] = hands[h][s];
  p.trump = strain;
  int previous = -1;
  for (int leader = 0; leader < 4; ++leader) {
    p.leader = leader;
    Setup(p);
    m_sideA = leader & 1;
    const int n = m_tricks[0].left;
    int guess = previous < 0 ? (n + 1) / 2 : n - previous;
    int value = ExactValue(guess, false, nullptr);
    declarerTricks[(leader + 3) & 3] = n - value;
    previous = value;
  }
}

}  // namespace zarvo::solver

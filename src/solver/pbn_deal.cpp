/*
 * Turns a PBN deal text into holdings, one bit per rank, checking its layout and duplicate cards
 * as it reads. ParsePbnDeal walks the text once with one index. It takes the optional seat prefix
 * through SeatOf and each card through RankOf, and fills the hands clockwise from that seat.
 */
#include "pbn_deal.h"

#include <cctype>

#include "zarvo_solver.h"

namespace zarvo::solver {

int SeatOf(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'N':
      return 0;
    case 'E':
      return 1;
    case 'S':
      return 2;
    case 'W':
      return 3;
    default:
      return -1;
  }
}

namespace {

int RankOf(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A':
      return 14;
    case 'K':
      return 13;
    case 'Q':
      return 12;
    case 'J':
      return 11;
    case 'T':
      return 10;
    default:
      return c >= '2' && c <= '9' ? c - '0' : 0;
  }
}

}  // namespace

int ParsePbnDeal(const char* text, int maxLength, Holding hands[4][4]) {
  for (int h = 0; h < 4; ++h)
    for (int s = 0; s < 4; ++s) hands[h][s] = 0;
  if (!text) return ZARVO_RETURN_PBN;
  // Stops at a zero byte or at maxLength, whichever comes first, so an unterminated field is never
  // read past.
  int length = 0;
  while (length < maxLength && text[length]) ++length;
  int i = 0;
  auto skipSpace = [&] {
    while (i < length && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  skipSpace();
  int seat = 0;
  if (i + 1 < length && text[i + 1] == ':') {
    seat = SeatOf(text[i]);
    if (seat < 0) return ZARVO_RETURN_PBN;
    i += 2;
  }
  Holding seen[4] = {};
  for (int hand = 0; hand < 4; ++hand) {
    skipSpace();
    if (i >= length) return ZARVO_RETURN_PBN;
    int suit = 0;
    // A lone "-" followed by space or the end is an empty hand; a "-" inside a hand is a void suit
    // and is skipped below.
    if (text[i] == '-' &&
        (i + 1 >= length || std::isspace(static_cast<unsigned char>(text[i + 1])))) {
      ++i;  // an empty hand
    } else {
      for (; i < length && !std::isspace(static_cast<unsigned char>(text[i])); ++i) {
        char c = text[i];
        if (c == '.') {
          if (++suit > 3) return ZARVO_RETURN_PBN;
          continue;
        }
        if (c == '-') continue;
        int rank = RankOf(c);
        // RankOf gives 0 for '1', so "10" must be caught here or it would fail as an unreadable
        // rank.
        if (c == '1' && i + 1 < length && text[i + 1] == '0') {
          rank = 10;
          ++i;
        }
        if (rank == 0) return ZARVO_RETURN_PBN;
        if (seen[suit] & RankBit(rank)) return ZARVO_RETURN_DUPLICATE_CARDS;
        seen[suit] |= RankBit(rank);
        hands[(seat + hand) & 3][suit] |= RankBit(rank);
      }
      // Every non-empty hand needs exactly three dots: "AKQ.T98.765" ends in suit 2 and fails.
      if (suit != 3) return ZARVO_RETURN_PBN;
    }
  }
  skipSpace();
  return i == length ? ZARVO_RETURN_NO_FAULT : ZARVO_RETURN_PBN;
}

}  // namespace zarvo::solver

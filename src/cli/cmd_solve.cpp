// zarvo-cli solve: the double-dummy value of every card of the hand to play.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "dd/deal_check.h"
#include "dd/solver_client.h"
#include "model/ascii_text.h"
#include "model/cards.h"

namespace zarvo::cli {
namespace {

// The help text that Declare sets as the command's description; the parser shows it and Run never
// reads it.
const char* const kAbout =
    "Solves a position given as a PBN deal text (hands may hold fewer than 13 cards; after\n"
    "the cards of the current trick all hands hold as many). SEAT (N, E, S, W) leads the\n"
    "current trick; CARDS are the cards already in it, like \"SA,S2\", played by SEAT and the\n"
    "seats after it; the hands may still hold them. Prints one line per\n"
    "card returned: the card, a TAB, its score (tricks the side to play takes from the\n"
    "current trick on), a TAB, the lower cards worth the same (\"S9,S8\" or \"-\"); the last\n"
    "line gives the nodes searched.";

// Every value stays raw text until Run parses it; solutions and target are optional so that Run
// keeps its defaults when the flag is absent.
struct Args {
  std::string dealText;
  std::string trump;
  std::string leader;
  std::string trick;
  std::optional<std::string> solutions;
  std::optional<std::string> target;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("DEALTEXT", args.dealText)->required();
  cli.add_option("--trump", args.trump)->type_name("S|H|D|C|N")->required();
  cli.add_option("--leader", args.leader)->type_name("SEAT")->required();
  cli.add_option("--trick", args.trick)->type_name("CARDS");
  cli.add_option("--solutions", args.solutions,
                 "1: the best card; 2: every best card; 3: every card (default)")
      ->type_name("1|2|3");
  cli.add_option("--target", args.target,
                 "only whether each card reaches N tricks: score N when it does, else 0")
      ->type_name("N");
}

const char kSuitLetters[] = "SHDC";
const char kRankLetters[] = "23456789TJQKA";

// Case-insensitive lookup giving 0 to 3 in the order S, H, D, C, or -1 for any other character;
// for example 'h' gives 1.
int SuitOf(char c) {
  for (int s = 0; s < 4; ++s)
    if (kSuitLetters[s] == model::AsciiUpper(c)) return s;
  return -1;
}

// Gives the rank as 2 to 14, where an ace is 14, or 0 for an unknown character; for example 'T'
// sits at index 8 and gives 10.
int RankOf(char c) {
  for (int r = 0; r < 13; ++r)
    if (kRankLetters[r] == model::AsciiUpper(c)) return r + 2;
  return 0;
}

// The inverse of SuitOf and RankOf, so suit must be 0 to 3 and rank 2 to 14; CardText(1, 10) gives
// "HT".
std::string CardText(int suit, int rank) {
  return std::string(1, kSuitLetters[suit]) + kRankLetters[rank - 2];
}

// Succeeds only when stoi consumes the whole text: "2" passes, while "2x" fails after value was
// already set to 2, and "" or "x" throws and fails.
bool ReadNumber(const std::string& text, int& value) {
  try {
    size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

int Run(const Args& args, app::AppState& app) {
  const std::string& dealText = args.dealText;
  const std::string& trick = args.trick;
  // These defaults apply when the flags are absent: every card is listed and target is -1. Both
  // values go to SolveBoard unchanged.
  int solutions = 3, target = -1;
  const std::string& t = args.trump;
  // "N" in either case gives 4 and a suit letter gives 0 to 3. Empty or longer text gives -1,
  // which is rejected on the next line.
  const int trump = t.size() == 1 ? (model::AsciiUpper(t[0]) == 'N' ? 4 : SuitOf(t[0])) : -1;
  if (trump < 0) return UsageError("solve", "--trump must be S, H, D, C or N");
  const std::string& l = args.leader;
  const int leader = l.size() == 1 ? model::SeatIndex(model::AsciiUpper(l[0])) : -1;
  // The check covers both ends because it does not rely on what SeatIndex returns for a letter
  // that names no seat.
  if (leader < 0 || leader > 3) return UsageError("solve", "--leader must be N, E, S or W");
  if (args.solutions && !ReadNumber(*args.solutions, solutions))
    return UsageError("solve", "--solutions needs 1, 2 or 3");
  if (args.target && !ReadNumber(*args.target, target))
    return UsageError("solve", "--target needs a number");
  if (dealText.empty()) return UsageError("solve", "a deal text is needed");

  // The deal text must be strictly shorter than ZARVO_PBN_LENGTH, so a text of exactly that length
  // is rejected.
  if (dealText.size() >= ZARVO_PBN_LENGTH) return UsageError("solve", "deal text too long");
  std::vector<dd::TrickCard> played;
  // Splits on commas. "SA,S2" yields two cards. A trailing comma as in "SA," ends the loop with no
  // empty card, but "SA,,S2" yields an empty card that fails the check below.
  for (size_t pos = 0; pos < trick.size();) {
    size_t comma = trick.find(',', pos);
    std::string card =
        trick.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    pos = comma == std::string::npos ? trick.size() : comma + 1;
    // "S10" becomes "ST", so both spellings of the ten parse.
    if (card.size() == 3 && card.substr(1) == "10") card = card.substr(0, 1) + "T";
    // A fourth card is refused because played already holds three before it would be pushed, since
    // four cards would complete the trick.
    if (card.size() != 2 || SuitOf(card[0]) < 0 || RankOf(card[1]) == 0 || played.size() == 3)
      return UsageError("solve", "--trick takes up to three cards like SA,S2: '" + trick + "'");
    played.push_back({SuitOf(card[0]), RankOf(card[1])});
  }
  // The library would only say "Duplicated cards" or "No of cards > 52"; this names the hand
  // and the card.
  const dd::DealCheck position = dd::CheckPosition(dealText, leader, played);
  if (!position.Ok()) {
    app.host.ShowMessage("zarvo-cli solve: " + position.Message());
    return 1;
  }
  // Value-initialised, so the trick slots past played.size() stay zero.
  deal dl{};
  dl.trump = trump;
  dl.first = leader;
  for (size_t i = 0; i < played.size(); ++i) {
    dl.currentTrickSuit[i] = played[i].suit;
    dl.currentTrickRank[i] = played[i].rank;
  }
  for (int seat = 0; seat < 4; ++seat) {
    for (int suit = 0; suit < 4; ++suit) {
      // The suit index is reversed between the two tables, so dl's suit 0 is filled from holdings
      // index 3 and dl's suit 3 from index 0.
      dl.remainCards[seat][suit] = position.holdings[seat][3 - suit];
    }
  }

  dd::SolverClient client(app.host);
  if (!client.Load()) return 1;
  futureTricks fut{};
  // Only a return of 1 counts as success; any other value exits with 1 before anything is printed.
  if (client.SolveBoard(dl, target, solutions, 1, &fut) != 1) return 1;
  for (int i = 0; i < fut.cards; ++i) {
    std::string equals;
    // Bit r of equals marks rank r, for bits 2 to 14. Walking down from 14 lists the higher ranks
    // first, so bits 9 and 8 of a spade give "S9,S8".
    for (int r = 14; r >= 2; --r)
      if (fut.equals[i] & (1 << r)) {
        if (!equals.empty()) equals += ',';
        equals += CardText(fut.suit[i], r);
      }
    std::cout << CardText(fut.suit[i], fut.rank[i]) << '\t' << fut.score[i] << '\t'
              << (equals.empty() ? "-" : equals) << '\n';
  }
  std::cout << "nodes\t" << fut.nodes << '\n';
  return 0;
}

// A static object whose constructor adds "solve" to the command table before main runs.
const CommandRegistrar reg({"solve", host::TrNoop("double-dummy value of every card in a position"),
                            [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli

// zarvo-cli hand: the evaluation figures of the four hands of a deal text.
#include <cctype>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "command.h"
#include "dd/deal_check.h"
#include "model/ascii_text.h"
#include "model/hands.h"

namespace zarvo::cli {
namespace {

// Implements "hand". The words of DEALTEXT are joined into one deal text and read into holdings.
// These are stored in the app state's hands together with the trump from --trump, and each hand's
// figures are printed as "SEAT name: value" lines. Fractional figures go through Figure. Warnings
// about an incomplete or badly dealt deal go to standard error only when not quiet and never
// change the exit code.
const char* const kAbout =
    "Prints the evaluation figures of the four hands of a deal, one figure per line:\n"
    "pattern, HCP, length points, HCP plus length points, losers, aces, kings, controls,\n"
    "Kaplan-Rubens points, Zar points and key count.\n"
    "\n"
    "DEALTEXT is a deal text such as\n"
    "  \"N:AKQ2.K73.852.Q64 JT9.AQJ.KQT9.AK3 8765.T982.A7.J95 43.654.J643.T872\"\n"
    "(the first seat, a colon, then the hands clockwise, suits spades to clubs separated by\n"
    "full stops). Several words are joined with blanks, so the quotes may be left out.";

struct Args {
  std::optional<std::string> trump;
  std::vector<std::string> words;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.add_option("--trump", args.trump,
                 "evaluate with C, D, H or S as trump suit (losers, key count)")
      ->type_name("STRAIN");
  cli.add_option("DEALTEXT", args.words)->required();
}

/// Up to two decimals, without trailing zeros: 7.5, 13.35, 14.
std::string Figure(double value) {
  char buffer[32];
  // "%.2f" always writes a decimal point, so trimming zeros stops there at the latest. 7.50 gives
  // "7.5"; 14.00 gives "14." and then "14"; -0.00 gives "-0", which becomes "0".
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

int Run(const Args& args, app::AppState& app) {
  std::string text;
  model::tTrump trump = model::NoTrump;
  if (args.trump) {
    // The suit is read from the whole argument and then refused unless the argument is one
    // character and maps to NoTrump or below. A longer text such as "HS" is therefore refused
    // whatever SuitFromChar makes of it.
    trump = model::SuitFromChar(*args.trump);
    if (args.trump->size() != 1 || trump > model::NoTrump)
      return UsageError("hand", "unknown trump suit '" + *args.trump + "'");
  }
  // Words are joined with single blanks, so a deal text split by the shell into several arguments
  // is rebuilt. Empty words still add a blank.
  for (const std::string& word : args.words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  // DEALTEXT is required, but a single empty word still leaves the text empty.
  if (text.empty()) return UsageError("hand", "a deal text is needed");

  const model::DealTextResult deal = model::ReadDealStr(text);
  if (!deal.valid) {
    std::cerr << "zarvo-cli hand: not a deal text: " << text << "\n";
    return 1;
  }
  // The trump is stored on each of app.hands before FillHands gets the holdings; without --trump
  // it stays NoTrump.
  for (auto& hand : app.hands) hand.trump = trump;
  model::FillHands(app.hands, deal.holdings);

  // The printed deal starts at the seat of the text's first character, uppercased, so "n:..." and
  // "N:..." give the same line.
  std::cout << "deal: "
            << model::SetupDealStr(model::SeatFromStr(model::UpperAscii(text.substr(0, 1))),
                                   deal.holdings)
            << "\n";
  std::cout << "complete: " << (model::DealIsComplete(deal.holdings) ? "yes" : "no") << "\n";
  for (const model::THands& h : app.hands) {
    const std::string seat = model::SeatName(h.seat);
    auto line = [&seat](const std::string& name, const std::string& value) {
      std::cout << seat << " " << name << ": " << value << "\n";
    };
    std::string cards;
    // Suits run from Spades down to Clubs with a full stop between them, giving the
    // "AKQ2.K73.852.Q64" form of the input.
    for (int suit = model::Spades; suit >= model::Clubs; --suit) {
      cards += model::SuitStr(h.suits[suit].holding);
      if (suit != model::Clubs) cards += '.';
    }
    line("hand", cards);
    line("pattern", std::to_string(h.pattern));
    line("HCP", std::to_string(h.hcp));
    line("length points", Figure(h.lengthPoints));
    line("HCP plus length points", Figure(h.hcpPlusLength));
    line("losers", Figure(h.losers));
    line("aces", std::to_string(h.aces));
    line("kings", std::to_string(h.kings));
    line("controls", std::to_string(h.controls));
    line("Kaplan-Rubens", Figure(h.kaplanRubens));
    line("Zar", std::to_string(h.zar));
    line("key count", std::to_string(h.keyCount));
  }
  // With --quiet neither check is reported. The exit code is 0 either way once the deal text was
  // read.
  if (!Terminal(app).quiet) {
    if (!model::DealIsComplete(deal.holdings))
      std::cerr << "zarvo-cli hand: the deal is not complete\n";
    // All 52 cards can be there and still not be dealt 13 a hand.
    const dd::DealCheck check = dd::CheckTableDeal(text, 13);
    if (!check.Ok()) std::cerr << "zarvo-cli hand: " << check.detail << "\n";
  }
  return 0;
}

CommandRegistrar reg({"hand", host::TrNoop("evaluation figures of the four hands of a deal text"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli

// zarvo-cli score: the duplicate score of a played contract and its IMPs against 0.
#include <charconv>
#include <iostream>
#include <string>

#include "command.h"
#include "model/ascii_text.h"
#include "model/scoring.h"

namespace zarvo::cli {
namespace {

const char* const kAbout =
    "Prints the duplicate score of a played contract, one figure per line: the contract,\n"
    "declarer, tricks, whether the declaring side is vulnerable, the score of the declaring\n"
    "side, the North-South score and its IMPs against 0.";

// All four values are kept as strings, so Run can check each one and report its own usage error.
struct Args {
  std::string contract;
  std::string declarer;
  std::string tricks;
  std::string vul;
};

void Declare(CLI::App& cli, Args& args) {
  cli.description(kAbout);
  cli.footer("Example: zarvo-cli score 4S S 10 NS   prints an NS score of 620 and 12 IMPs.");
  cli.add_option("CONTRACT", args.contract,
                 "a contract such as 4S, 3NT, 2HX, 1SXX or Pass (passed out)")
      ->required();
  cli.add_option("DECLARER", args.declarer, "N, E, S or W")->required();
  cli.add_option("TRICKS", args.tricks, "tricks taken by declarer, 0..13")->required();
  cli.add_option("VUL", args.vul, "None, NS, EW or Both (also Love, Neither, N/S, E-W, All)")
      ->required();
}

// A result other than VulNone counts as known text. Since a plain "None" also gives VulNone, such
// text must start with NON, LOV or NEI in any case: "Love" passes and "xyz" fails.
bool IsVulText(const std::string& text) {
  if (model::VulFromStr(text) != model::VulNone) return true;
  const std::string upper = model::UpperAscii(text.substr(0, 3));
  return upper == "NON" || upper == "LOV" || upper == "NEI";
}

int Run(const Args& args, app::AppState&) {
  const model::TBid contract = model::StrToBid(args.contract);
  // Pass is the only bid accepted with level 0; any other text whose level is 0 is refused, and so
  // is empty text.
  if (args.contract.empty() || (contract != model::kBidPass && model::BidLevel(contract) == 0))
    return UsageError("score", "not a contract: '" + args.contract + "'");

  const std::string& seatText = args.declarer;
  // The first letter must be one of NESW in either case. Longer text must be a full name with a
  // capital letter: "n" and "North" pass, but "north" and "Nx" fail.
  if (seatText.empty() || std::string("NESWnesw").find(seatText[0]) == std::string::npos ||
      (seatText.size() > 1 && seatText != "North" && seatText != "East" && seatText != "South" &&
       seatText != "West"))
    return UsageError("score", "declarer must be N, E, S or W: '" + seatText + "'");
  // Only the first letter, uppercased, picks the seat, so "n", "N" and "North" all give the same
  // declarer.
  const model::handtype declarer = model::SeatFromStr(model::UpperAscii(seatText.substr(0, 1)));

  int tricks = -1;
  const std::string& tricksText = args.tricks;
  // from_chars must consume the whole text: "10" passes, while "10x", " 10" and "" fail. The
  // parsed value must also lie in 0..13.
  const auto [end, ec] =
      std::from_chars(tricksText.data(), tricksText.data() + tricksText.size(), tricks);
  if (ec != std::errc() || end != tricksText.data() + tricksText.size() || tricks < 0 ||
      tricks > 13)
    return UsageError("score", "tricks must be 0..13: '" + tricksText + "'");

  if (!IsVulText(args.vul)) return UsageError("score", "unknown vulnerability '" + args.vul + "'");
  const model::TVul vul = model::VulFromStr(args.vul);
  // Vulnerability is judged for the declarer's side, so EW vulnerable with declarer S gives "no".
  const bool vulnerable = model::IsVulnerable(vul, declarer);

  // For the footer's example, 4S by S taking 10 tricks with NS vulnerable, this gives 620, and
  // IMPsFromDiff(620) gives 12.
  const int nsScore = model::ContractScore(contract, declarer, tricks, vulnerable);
  std::cout << "contract: "
            << (contract == model::kBidPass ? "Pass" : model::FinalBidStrXX(contract)) << "\n"
            << "declarer: " << model::HandtoStr(declarer) << "\n"
            << "tricks: " << tricks << "\n"
            << "vulnerable: " << (vulnerable ? "yes" : "no") << "\n"
            << "declarer score: " << model::DeclarerScore(contract, declarer, tricks, vulnerable)
            << "\n"
            << "NS score: " << nsScore << "\n"
            << "NS IMPs: " << model::IMPsFromDiff(nsScore) << "\n";
  return 0;
}

CommandRegistrar reg({"score", host::TrNoop("duplicate score of a contract and its IMPs against 0"),
                      [](CLI::App& cli) { return Declared(cli, Declare, Run); }});

}  // namespace
}  // namespace zarvo::cli

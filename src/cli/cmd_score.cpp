// zarvo-cli score: the duplicate score of a played contract and its IMPs against 0.
#include <cctype>
#include <charconv>
#include <iostream>
#include <string>

#include "command.h"
#include "model/scoring.h"

namespace zarvo::cli {
namespace {

const char* const kUsage =
    "Usage: zarvo-cli score CONTRACT DECLARER TRICKS VUL\n"
    "\n"
    "Prints the duplicate score of a played contract, one figure per line: the contract,\n"
    "declarer, tricks, whether the declaring side is vulnerable, the score of the declaring\n"
    "side, the North-South score and its IMPs against 0.\n"
    "\n"
    "  CONTRACT  a contract such as 4S, 3NT, 2HX, 1SXX or Pass (passed out)\n"
    "  DECLARER  N, E, S or W\n"
    "  TRICKS    tricks taken by declarer, 0..13\n"
    "  VUL       None, NS, EW or Both (also Love, Neither, N/S, E-W, All)\n"
    "\n"
    "Example: zarvo-cli score 4S S 10 NS   prints an NS score of 620 and 12 IMPs.\n";

bool IsVulText(const std::string& text) {
  if (model::VulFromStr(text) != model::VulNone) return true;
  std::string upper = text.substr(0, 3);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "NON" || upper == "LOV" || upper == "NEI";
}

int Run(const std::vector<std::string>& args, host::AppState&) {
  if (args.size() != 4) return UsageError("score", "four arguments are needed");
  const model::TBid contract = model::StrToBid(args[0]);
  if (args[0].empty() || (contract != model::kBidPass && model::BidLevel(contract) == 0))
    return UsageError("score", "not a contract: '" + args[0] + "'");

  const std::string& seatText = args[1];
  if (seatText.empty() || std::string("NESWnesw").find(seatText[0]) == std::string::npos ||
      (seatText.size() > 1 && seatText != "North" && seatText != "East" && seatText != "South" &&
       seatText != "West"))
    return UsageError("score", "declarer must be N, E, S or W: '" + seatText + "'");
  const model::handtype declarer = model::SeatFromStr(
      std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(seatText[0])))));

  int tricks = -1;
  const std::string& tricksText = args[2];
  const auto [end, ec] =
      std::from_chars(tricksText.data(), tricksText.data() + tricksText.size(), tricks);
  if (ec != std::errc() || end != tricksText.data() + tricksText.size() || tricks < 0 ||
      tricks > 13)
    return UsageError("score", "tricks must be 0..13: '" + tricksText + "'");

  if (!IsVulText(args[3])) return UsageError("score", "unknown vulnerability '" + args[3] + "'");
  const model::TVul vul = model::VulFromStr(args[3]);
  const bool vulnerable = model::IsVulnerable(vul, declarer);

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

CommandRegistrar reg({"score", "duplicate score of a contract and its IMPs against 0", kUsage,
                      Run});

}  // namespace
}  // namespace zarvo::cli

// Reads a generated hand list "BBO.ddb" of 5,000 rows (players, result, score, a movie with
// the whole deal, auction with an explained alert and a played-out play, a traveller) and
// prints deals per second: once for the reading alone and once for the whole reading into a
// new deal database, as the download window does. The target is 5,000 deals per second.
//
//   bench_hand_list [deals] [folder]

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "support/scripted_host.h"
#include "web/bbo_download.h"
#include "web/hand_list_reader.h"

using namespace zarvo;

namespace {

class NullSink : public formats::DealSink {
 public:
  void SetValue(int, const std::string& key, const std::string& value) override {
    bytes += key.size() + value.size();
  }
  std::size_t bytes = 0;
};

/// One hand in LIN: "S" and the spades high to low, then hearts, diamonds and clubs.
std::string LinHand(const model::THandSuitArray& deal, int seat) {
  static const char* kRanks = "23456789TJQKA";
  std::string hand;
  for (int suit = 3; suit >= 0; --suit) {
    hand += "CDHS"[suit];
    for (int rank = 14; rank >= 2; --rank) {
      if (deal[seat][suit] & (model::Holding(1) << rank)) hand += kRanks[rank - 2];
    }
  }
  return hand;
}

/// The LIN of a movie cell, "|" as %7C and "," as %2C as the service writes it.
std::string MovieLin(std::mt19937& rng, int board) {
  const model::THandSuitArray deal = bench::RandomHoldings(rng);
  std::string lin = "st||md|1" + LinHand(deal, model::South) + "," + LinHand(deal, model::West) +
                    "," + LinHand(deal, model::North) + ",|rh||ah|Board " + std::to_string(board) +
                    "|sv|o|mb|1C|mb|p|mb|1N!|an|12-14 balanced|mb|p|"
                    "mb|3N|mb|p|mb|p|mb|p|";
  // Any 52 cards in seat order make a play the reader lays out.
  for (int trick = 0; trick < 13; ++trick) {
    for (int k = 0; k < 4; ++k) {
      const int card = trick * 4 + k;
      lin += "pc|";
      lin += "SHDC"[card / 13];
      lin += "AKQJT98765432"[card % 13];
      lin += "|";
    }
  }
  std::string encoded;
  for (char c : lin) {
    if (c == '|') {
      encoded += "%7C";
    } else if (c == ',') {
      encoded += "%2C";
    } else if (c == ' ') {
      encoded += "%20";
    } else {
      encoded += c;
    }
  }
  return encoded;
}

std::string GenerateHandList(int deals) {
  std::mt19937 rng(2024);
  std::string text =
      "<html><body><table class=\"body\">\n<tr>\n\t<th colspan=\"11\">Hands played by "
      "<span class='username'>kestrel77</span> since 2024-01-01 00:00:00</th>\n</tr>\n"
      "<tr>\n\t<th colspan=\"11\">2024-01-05</th>\n</tr>\n";
  for (int n = 1; n <= deals; ++n) {
    const std::string id = std::to_string(n);
    text += "<tr class=\"mbc\">\n\t<td class=\"handnum\">" + id + "</td>\n\t<td>18:05</td>\n";
    text += "\t<td class=\"north\">wren_n</td>\n\t<td class=\"south\">kestrel77</td>\n";
    text += "\t<td class=\"east\">badger_e</td>\n\t<td class=\"west\">otter_w</td>\n";
    text += "\t<td class=\"result\">3NS+1</td>\n\t<td class=\"score\">430</td>\n";
    text += "\t<td class=\"score\">6.25</td>\n";
    text +=
        "\t<td class=\"movie\"><A href=\"http://www.example.com/tools/handviewer.html?bbo=y"
        "&myhand=M-" +
        id + "-1\" onclick=\"hv_popuplin('pn|kestrel77,otter_w,wren_n,badger_e|" +
        MovieLin(rng, n) + "');return false;\">Movie</A></td>\n";
    text += "\t<td class=\"traveller\"><A HREF=\"/myhands/hands.php?traveller=M-1-" + id +
            "&amp;username=kestrel77\">Traveller</A></td>\n</tr>\n";
  }
  text +=
      "<tr class=\"even\">\n\t<th class=\"totals\" colspan=\"8\">IMPs Total</th>\n</tr>\n"
      "</table></body></html>\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
  const std::filesystem::path list = folder / "zarvo-bench-BBO.ddb";
  const std::filesystem::path database = folder / "zarvo-bench-hand-list.sql";
  const std::string text = GenerateHandList(deals);
  {
    std::ofstream out(list, std::ios::binary);
    out << text;
  }

  bench::Timer readTimer;
  NullSink null;
  const web::HandListRead read = web::ReadHandList(web::HandListLines(text), null);
  const double readWall = readTimer.Wall();
  const double readCpu = readTimer.Cpu();

  host::ScriptedHost host;
  app::AppState app(host);
  bench::Timer fileTimer;
  const web::BBOddbResult result = web::ReadBBOddb(app, list.string(), database.string());
  app.session.reset();
  const double fileWall = fileTimer.Wall();
  const double fileCpu = fileTimer.Cpu();

  std::printf("Hand list: %d deals, %zu bytes, %zu messages\n", result.deals, text.size(),
              result.messages.size());
  std::printf("read only:   %.0f deals/s (%.3f s wall, %.3f s cpu)\n", deals / readWall, readWall,
              readCpu);
  std::printf("to database: %.0f deals/s (%.3f s wall, %.3f s cpu; target 5000)\n",
              deals / fileWall, fileWall, fileCpu);

  std::error_code error;
  std::filesystem::remove(list, error);
  std::filesystem::remove(database, error);
  return read.deals == deals && result.ok && result.deals == deals ? 0 : 1;
}

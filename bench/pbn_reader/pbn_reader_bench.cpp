// Converts a generated PBN file of 10,000 deals (tags, an auction with note references and
// notes, a played-out play, a comment and a DD table per deal) into a deal database, as
// opening the file does, and prints deals per second: once for the reading alone and once
// for the whole conversion into SQLite. The target is 10,000 deals per second.
//
//   bench_pbn_reader [deals] [folder]

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "formats/pbn_reader.h"
#include "formats/text_encoding.h"
#include "support/scripted_host.h"

using namespace zarvo;

namespace {

// Discards every value the reader produces and only adds up the sizes of keys and values, so the
// timed read runs with no database behind it.
class NullTarget : public formats::DealSink {
 public:
  void SetValue(int, const std::string& key, const std::string& value) override {
    bytes += key.size() + value.size();
  }
  std::size_t bytes = 0;
};

std::string GeneratePbn(int deals) {
  // A fixed seed gives the same deals and DD figures on every run, so runs can be compared.
  std::mt19937 rng(2024);
  const char* seats = "NESW";
  const char* suits = "SHDC";
  const char* ranks = "AKQJT98765432";
  std::string text = "% PBN 2.1\n% EXPORT\n\n";
  for (int n = 1; n <= deals; ++n) {
    const std::string deal = bench::RandomDeal(rng);
    // The dealer rotates with the board: board 5 gives (5 - 1) % 4 = 0, North.
    const char dealer = seats[(n - 1) % 4];
    text += "[Event \"Generated championship\"]\n[Site \"Zarvo Bridge Club\"]\n";
    text += "[Date \"2024.03.17\"]\n[Board \"" + std::to_string(n) + "\"]\n";
    text += "[West \"Wendy West\"]\n[North \"Nils North\"]\n[East \"Erik East\"]\n";
    text += "[South \"Sara South\"]\n[Dealer \"" + std::string(1, dealer) + "\"]\n";
    text += "[Vulnerable \"None\"]\n[Deal \"" + deal + "\"]\n";
    text += "[Scoring \"IMP\"]\n[Declarer \"S\"]\n[Contract \"4S\"]\n[Result \"10\"]\n";
    text += "{A comment on the bidding, as commentators write them.}\n";
    text += "[Auction \"" + std::string(1, dealer) + "\"]\n";
    text += "1C =1= Pass 1S Pass\n2NT =2= Pass 3H! Pass\n4S Pass Pass Pass\n";
    text += "[Note \"1:Precision, 16+\"]\n[Note \"2:balanced, 18-19\"]\n";
    text += "[Play \"W\"]\n";
    for (int trick = 0; trick < 13; ++trick) {
      for (int seat = 0; seat < 4; ++seat) {
        // Cards 0 to 51 are laid out in order, not taken from the deal: trick 3, seat 2 gives card
        // 14, suit 14 / 13 = 1 (H) and rank 14 % 13 = 1 (K), so "HK".
        const int card = trick * 4 + seat;
        text += suits[card / 13];
        text += ranks[card % 13];
        text += seat < 3 ? " " : "\n";
      }
    }
    text += "*\n[Score \"NS 420\"]\n[OptimumScore \"NS 420\"]\n";
    text += "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n";
    for (char seat : std::string("NESW")) {
      for (const char* strain : {"S", "H", "D", "C", "NT"}) {
        // Each DD cell is a random 0 to 13 and need not agree with the deal.
        text += std::string(1, seat) + " " + strain + " " + std::to_string(rng() % 14) + "\n";
      }
    }
    text += "\n";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument makes atoi return 0, which std::max raises to 1 deal.
  const int deals = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
  const std::filesystem::path file = folder / "zarvo-bench-pbn-reader.pbn";
  const std::string text = GeneratePbn(deals);
  {
    // The inner scope closes the stream, so the whole text is on disk before ReadPbnFile opens the
    // file.
    std::ofstream out(file, std::ios::binary);
    out << text;
  }

  // Reading alone: decoding, lines and the reader, no database.
  bench::Timer readTimer;
  NullTarget null;
  formats::PbnReader reader(null, file.string(), 1);
  // This step decodes the in-memory text rather than the file on disk, so disk reads are left out
  // of the "read only" time.
  reader.Read(formats::SplitLines(formats::DecodeText(text)));
  const double readWall = readTimer.Wall();
  const double readCpu = readTimer.Cpu();

  // The whole conversion, as opening the file does.
  host::ScriptedHost host;
  app::AppState app(host);
  bench::Timer convertTimer;
  formats::ReadResult result;
  {
    // The database is destroyed inside the timed block, so its closing cost counts toward the
    // conversion time.
    files::TBDB db(app, file.string(), true);
    result = files::ReadPbnFile(file, db, app, 0);
    db.Commit();
  }
  const double convertWall = convertTimer.Wall();
  const double convertCpu = convertTimer.Cpu();

  std::printf("PBN reader: %d deals, %zu bytes, %d invalid, %zu messages\n", result.deals,
              text.size(), result.invalid, result.messages.size());
  std::printf("read only:  %.0f deals/s (%.3f s wall, %.3f s cpu)\n", deals / readWall, readWall,
              readCpu);
  std::printf("convert:    %.0f deals/s (%.3f s wall, %.3f s cpu; target 10000)\n",
              deals / convertWall, convertWall, convertCpu);

  std::error_code error;
  std::filesystem::remove(file, error);
  // Removes the ".sql" file of the same name beside the PBN file; the error code keeps a missing
  // file from throwing.
  std::filesystem::remove(std::filesystem::path(file).replace_extension(".sql"), error);
  // Exits with 0 only when both the reader alone and the full conversion counted every generated
  // deal.
  return reader.Result().deals == deals && result.deals == deals ? 0 : 1;
}

// The deal formatter on a file of 1,000 played deals with DD tables: the time to lay out 25
// deals (one window's sheet), to lay out all of them, to write them as ".ods" and ".xlsx",
// and the time of `zarvo --print-pdf --all` (when the program is built beside this one).
// Targets: 25 deals laid out in 50 ms; 1,000 deals to a spreadsheet in 2 s, to PDF in 10 s.
//
//   bench_print [deals] [folder]

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/app_state.h"
#include "common/random_deal.h"
#include "common/timing.h"
#include "files/file_session.h"
#include "print/deal_sheet.h"
#include "print/sheet_file.h"
#include "support/scripted_host.h"

using namespace zarvo;

namespace {

/// One played deal with a DD table; the cards played and the tricks need not be right to
/// be laid out.
void WriteDeal(std::ofstream& out, int board, const std::string& deal) {
  out << "[Event \"Bench Club\"]\n[Site \"Club\"]\n[Date \"2024.01.01\"]\n"
      << "[Board \"" << board << "\"]\n[West \"West " << board % 7 << "\"]\n[North \"North "
      << board % 5 << "\"]\n[East \"East " << board % 3 << "\"]\n[South \"South " << board % 11
      << "\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n[Deal \"" << deal << "\"]\n"
      << "[Scoring \"IMP\"]\n[Declarer \"S\"]\n[Contract \"3NT\"]\n[Result \"9\"]\n"
      << "[ScoreIMP \"2\"]\n[Auction \"N\"]\nPass 1NT =1= Pass 3NT\nPass Pass Pass\n"
      << "[Note \"1:15-17 !H\"]\n[Play \"W\"]\n";
  // Thirteen tricks of any cards: the layout takes what is there.
  const char* suits = "SHDC";
  for (int trick = 0; trick < 13; ++trick) {
    for (int seat = 0; seat < 4; ++seat) {
      out << suits[seat] << "23456789TJQKA"[trick] << (seat < 3 ? " " : "\n");
    }
  }
  out << "[OptimumResultTable \"Declarer;Denomination\\2R;Result\\2R\"]\n";
  for (const char* seat : {"N", "E", "S", "W"}) {
    for (const char* strain : {"C", "D", "H", "S", "NT"}) out << seat << " " << strain << " 7\n";
  }
  out << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int deals = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::filesystem::path folder =
      argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path();
  const std::filesystem::path file = folder / "zarvo-bench-print.pbn";
  {
    std::mt19937 rng(2024);
    std::ofstream out(file);
    out << "% PBN 2.1\n";
    for (int board = 1; board <= deals; ++board) WriteDeal(out, board, bench::RandomDeal(rng));
  }

  host::ScriptedHost host;
  app::AppState app(host);
  bench::Timer open;
  files::TBridgeINI session(app, file.string(), false);
  std::printf("open %d deals: %.2f s\n", deals, open.Wall());

  print::TDealSheet sheet(app, session, print::TSheetWords::Make(app.notation), {});
  const int rounds = 20;
  bench::Timer page;
  for (int k = 0; k < rounds; ++k) sheet.FillFirst();
  std::printf("lay out 25 deals: %.1f ms (cpu %.1f ms)\n", page.Wall() * 1000 / rounds,
              page.Cpu() * 1000 / rounds);

  bench::Timer all;
  sheet.FillTheseHands(sheet.DealList().front(), print::TDealSheet::kAllDeals);
  const double layout = all.Wall(), layoutCpu = all.Cpu();
  std::printf("lay out %zu deals: %.2f s, %.0f deals/s\n", sheet.LaidOut().size(), layout,
              sheet.LaidOut().size() / layout);
  for (const char* ext : {".ods", ".xlsx"}) {
    const std::string target = (folder / (std::string("zarvo-bench-print") + ext)).string();
    bench::Timer write;
    if (!print::WriteSheetFile(sheet.Sheet(), target, print::TSheetWords{}).written) {
      std::printf("%s: not written\n", ext);
      continue;
    }
    const double seconds = write.Wall() + layout;
    std::printf(
        "%zu deals laid out and written as %s: %.2f s (cpu %.2f s), %.0f deals/s (%.0f KB)\n",
        sheet.LaidOut().size(), ext, seconds, write.Cpu() + layoutCpu,
        sheet.LaidOut().size() / seconds, std::filesystem::file_size(target) / 1024.0);
    std::filesystem::remove(target);
  }

  const std::filesystem::path program = std::filesystem::path(ZARVO_BIN_DIR) / "zarvo";
  if (std::filesystem::exists(program)) {
    const std::string pdf = (folder / "zarvo-bench-print.pdf").string();
    // The program keeps its options in a folder of the bench's own.
    const std::string command = "ZARVO_DATA_DIR='" + (folder / "zarvo-bench-data").string() +
                                "' '" + program.string() + "' --print-pdf '" + pdf + "' '" +
                                file.string() + "' --all > /dev/null";
    bench::Timer print;
    const int status = std::system(command.c_str());
    rusage child{};
    getrusage(RUSAGE_CHILDREN, &child);
    const double cpu = child.ru_utime.tv_sec + child.ru_utime.tv_usec / 1e6 +
                       child.ru_stime.tv_sec + child.ru_stime.tv_usec / 1e6;
    std::printf("zarvo --print-pdf --all: %.2f s (cpu %.2f s, exit %d, %.0f KB)\n", print.Wall(),
                cpu, status,
                std::filesystem::exists(pdf) ? std::filesystem::file_size(pdf) / 1024.0 : 0.0);
    std::filesystem::remove_all(folder / "zarvo-bench-data");
    std::filesystem::remove(pdf);
  } else {
    std::printf("zarvo --print-pdf: not built\n");
  }
  std::filesystem::remove(file);
  std::filesystem::remove(folder / "zarvo-bench-print.sql");
  return 0;
}

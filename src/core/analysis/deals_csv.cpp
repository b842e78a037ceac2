/*
 * Writes the deals that have a Player row to a comma-separated file. ExportCSV asks for a path,
 * confirms before replacing a file, and calls WriteDealsCSV. WriteDealsCSV counts the rows for the
 * progress display, then writes the header and one DealLine per row of kSelect. DealLine reads the
 * selected columns by position, so kDeal, kAuction and kDDBidding must follow kSelect's column
 * order.
 */
#include "analysis/deals_csv.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "analysis/dd_bidding.h"
#include "app/app_state.h"
#include "files/file_session.h"
#include "host/tr.h"
#include "model/cards.h"

namespace zarvo::analysis {

namespace fs = std::filesystem;

namespace {

// The Game columns read, in table order; the hands and the auction come after Vulnerable.
constexpr const char* kSelect =
    "SELECT Game.ID, Event, Site, Date, Board, Game.West, Game.North, Game.East, Game.South, "
    "Dealer, Vulnerable, Deal, Auction, Scoring, Declarer, Contract, Result, Score, ScoreIMP, "
    "ScoreMP, ScorePercentage, OptimumResult, OptimumScore, Lead, DDBidding "
    "FROM Game INNER JOIN Player ON Game.ID = Player.IDNo ORDER BY Game.ID";
// Positions in kSelect, counting Game.ID as 0: Deal is 11, Auction 12 and DDBidding 24.
enum : int { kDeal = 11, kAuction = 12, kDDBidding = 24 };

std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  size_t start = 0;
  // Copies the text between matches and appends `to` for each one. The search resumes after a
  // match, so replacing "aa" in "aaa" happens once.
  for (size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size()) {
    out += text.substr(start, at - start) + to;
  }
  return out + text.substr(start);
}

// A value as the table holds it: no double quotes, commas turned into ";".
std::string Cell(const std::string& text) {
  // Quotes are dropped before commas become ";", so no value can split a column.
  return Replaced(Replaced(text, "\"", ""), ",", ";");
}

// Only a whole non-negative number counts: "07" gives 7, while "-01", an empty text or a partly
// numeric one give nullopt.
std::optional<int> Verdict(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::string DealLine(const files::Statement& st) {
  std::string line;
  // Columns 0 to 10 come first, then the four hands split from Deal (empty when it does not read),
  // the short auction, columns 13 to 23, and last the verdict number and label.
  for (int k = 0; k < kDeal; ++k) line += Cell(st.Text(k)) + ",";
  const model::DealTextResult deal = model::ReadDealStr(st.Text(kDeal));
  for (int seat = 0; seat < 4; ++seat) line += Cell(deal.valid ? deal.handTexts[seat] : "") + ",";
  line += Cell(ShortAuction(st.Text(kAuction)));
  for (int k = kAuction + 1; k < kDDBidding; ++k) line += "," + Cell(st.Text(k));
  // A deal without a verdict has neither code nor text.
  const std::optional<int> verdict = Verdict(st.Text(kDDBidding));
  line += "," + (verdict ? std::to_string(*verdict) : std::string("-"));
  line += "," + Cell(verdict ? VerdictLabel(*verdict) : "-");
  return line;
}

int CountDeals(files::TBDB& db) {
  files::Statement st =
      db.Db().Prepare("SELECT COUNT(*) FROM Game INNER JOIN Player ON Game.ID = Player.IDNo");
  // Uses the same join as kSelect, so the progress total matches the lines written; 0 when no row
  // comes back.
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

}  // namespace

std::string DealsCsvHeader() {
  return "ID,Event,Site,Date,Board,West,North,East,South,Dealer,Vulnerable,North,East,South,"
         "West,Auction,Scoring,Declarer,Contract,Result,Score,ScoreIMP,ScoreMP,ScorePercentage,"
         "OptimumResult,OptimumScore,Lead,Code,DD Bidding text";
}

std::string ShortAuction(const std::string& auction) {
  // "N,1S,Pass,2S" becomes "N-1S-P-2S", then "1S-P-2S"; "N,Pass" leaves "P", shorter than four
  // characters, so "Pass".
  std::string text = Replaced(Replaced(auction, ",", "-"), "Pass", "P");
  text = text.size() > 2 ? text.substr(2) : "";
  return text.size() < 4 ? "Pass" : text;
}

DealsCsvResult WriteDealsCSV(app::AppState& app, files::TBDB& db, const std::string& path) {
  DealsCsvResult result;
  // No file is created when the database is closed or has no Player table, and written stays
  // false.
  if (!db.IsOpen() || !db.TableExists("Player")) return result;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return result;
  try {
    const int total = CountDeals(db);
    out << DealsCsvHeader() << "\r\n";
    files::Statement st = db.Db().Prepare(kSelect);
    while (st.Step()) {
      out << DealLine(st) << "\r\n";
      // Progress is reported every 256 lines.
      if (++result.deals % 256 == 0) app.host.SetProgress(result.deals, total, "");
    }
  } catch (const files::DbError&) {
    app.host.SetProgress(0, 0, "");
    return result;
  }
  app.host.SetProgress(0, 0, "");
  out.flush();
  // written follows the stream state after the flush, so a failed write reports false.
  result.written = static_cast<bool>(out);
  return result;
}

DealsCsvResult ExportCSV(app::AppState& app, files::TBridgeINI& session) {
  host::SaveFileRequest request;
  std::string name = fs::path(session.SQLPath).filename().string();
  request.proposedName = fs::path(name).replace_extension(".csv").string();
  request.folder = app.lastFolder;
  request.filter = host::Tr("Spreadsheet files") + "|*.csv";
  std::string path;
  // The dialog repeats until the user cancels, picks a path that does not exist, or agrees to
  // replace the file.
  for (;;) {
    const std::optional<std::string> chosen = app.host.ChooseSaveFile(request);
    if (!chosen || chosen->empty()) return {};
    path = *chosen;
    std::error_code ec;
    if (!fs::exists(path, ec)) break;
    if (app.host.AskYesNo(host::Fill(host::Tr("Replace this existing file: %1?"), {path}))) break;
  }
  // The folder is remembered before writing, whether or not the write succeeds.
  if (fs::path(path).has_parent_path()) app.lastFolder = fs::path(path).parent_path().string();
  app.host.SetProgress(0, 0, host::Tr("Converting to CSV"));
  const DealsCsvResult result = WriteDealsCSV(app, session, path);
  app.host.SetProgress(0, 0, " ");
  if (result.written) {
    app.host.ShowMessage(host::Tr("CSV file written") + "\r\n" + path);
  } else {
    app.host.ShowMessage(
        host::Tr("Error creating CSV file. Perhaps you need to close a file with the same name"));
  }
  return result;
}

}  // namespace zarvo::analysis

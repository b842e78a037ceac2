#pragma once

// "Save to Spreadsheet (CSV) File": the deals that have a Player row, one line each with the
// Game values, the four hands, the auction in short form and the DD bidding verdict.

#include <string>

namespace zarvo::app {
struct AppState;
}
namespace zarvo::files {
class TBDB;
class TBridgeINI;
}  // namespace zarvo::files

namespace zarvo::analysis {

/// What writing the deals table did.
struct DealsCsvResult {
  bool written = false;
  int deals = 0;
};

/// The header line of the deals table (without its line end).
std::string DealsCsvHeader();

/// The auction as the table writes it: "," turned into "-", "Pass" into "P", the first two
/// characters (the dealer) removed; "Pass" when less than four characters remain.
std::string ShortAuction(const std::string& auction);

/// Writes the deals table (CR LF line ends) with progress through the host; shows nothing.
/// Not written when the file cannot be created or a write fails.
DealsCsvResult WriteDealsCSV(app::AppState& app, files::TBDB& db, const std::string& path);

/// `ExportCSV`: the save dialog (the file's name with ".csv" in the last folder), "Replace
/// this existing file" for a file that exists (No shows the dialog again), the status
/// "Converting to CSV", then "CSV file written" and the path, or the error message.
DealsCsvResult ExportCSV(app::AppState& app, files::TBridgeINI& session);

}  // namespace zarvo::analysis

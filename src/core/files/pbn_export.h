#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zarvo::files {

class TBDB;

/// Which deals an export writes; the numbers are those of the save commands.
enum PbnExportMode : int {
  pemShownDeal = 0,      ///< the deal on view (PbnExportOptions::shownID)
  pemFilteredDeals = 1,  ///< the deals listed by the session's ID list query
  pemAllDeals = 2,       ///< every deal in ID order
  pemGivenIDs = 4,       ///< the IDs handed over by the caller (e.g. the scoreboard), in ID order
};

/// Everything the export needs besides the database, so that the file session, the command
/// line and the tests can all call it.
struct PbnExportOptions {
  int mode = pemAllDeals;
  /// The form read by the bridge program Jack (`ForJack`): only the par and DD keys and the
  /// scores after the play, and "N" for no-trump in the DD table.
  bool forJack = false;
  /// Progress through the host (position, maximum and "Writing PBN file").
  bool showProgress = true;
  /// Mode 0: the ID of the deal on view.
  std::string shownID;
  /// Mode 1: the session's ID list query (`IDListSQL`), the program's own statement text; the
  /// first column of its rows is the deal ID.
  std::string idListSQL;
  /// The values bound to idListSQL's parameters, in order.
  std::vector<std::string> idListParams;
  /// Mode 4: the IDs to write; IDs that name no deal are skipped.
  std::vector<std::string> ids;
  /// Add the deals after those of an existing file: no file header (unless the file is
  /// empty), and a blank line first when the file's last deal is not closed by one.
  bool append = false;
};

struct PbnExportResult {
  /// The file was created and every line reached it (also when Escape stopped the export: the
  /// file then keeps the deals written so far).
  bool written = false;
  /// Escape stopped the export between two deals.
  bool aborted = false;
  /// Deals selected, and deals written.
  int total = 0;
  int deals = 0;
};

/// Writes deals of the database as a PBN file with CR LF line ends (`ExportPBN`). The values
/// written are those stored in the database, so a file exported and read again gives the same
/// deals. The abort flag of the program is cleared first and tested between deals, after the
/// host has processed pending events. A file that cannot be written is reported through the
/// host; the result then says nothing was written. The deal on view is not touched: the export
/// reads every deal on its own.
PbnExportResult ExportPBN(TBDB& db, const std::string& fileName, const PbnExportOptions& options);

/// The IDs a mode selects, in ID order (mode 0: the shown ID when the deal exists).
std::vector<std::string> PbnExportIDs(TBDB& db, const PbnExportOptions& options);

/// A par result in PBN form (`GetPBNResult`): "!" removed, the strain letter "T" or a lone
/// "N" written "NT", a passed result prefixed with "0".
std::string GetPBNResult(std::string_view optimumResult);

/// One row of the DD table section: seat letter, strain ("C".."S", "NT" or for Jack "N") and
/// tricks, formatted "%s %2s%3.1d".
std::string DDTableLine(char seat, std::string_view strain, int tricks);

}  // namespace zarvo::files

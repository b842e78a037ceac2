#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::host {
struct AppState;
class UiHost;
}  // namespace zarvo::host

namespace zarvo::files {

class TBDB;
class TFillRecord;

/// One command of LIN text with its value; the command is lower-cased.
struct LinPair {
  std::string command;
  std::string value;
};

/// Cuts LIN text (the file's lines joined without separators) into command/value pairs.
/// A stray "|" where a command should stand is skipped, and a last value without its
/// closing "|" is kept, so that the pairs do not slip out of step on sloppy files.
std::vector<LinPair> SplitLinPairs(std::string_view text);

/// A player name containing "SITOUT" (any case) becomes "Robot".
std::string Fixed(std::string_view name);

/// The date a file name holds (2024-03-17, 2024.03.17, 2024_03_17 or 20240317) as
/// "yyyy.mm.dd"; nothing when the name holds no plausible date.
std::optional<std::string> DateFromFileName(std::string_view fileName);

/// The date of the games of a LIN file: from its name, else its modification date,
/// "yyyy.mm.dd"; empty when neither is known.
std::string LinFileDate(const std::string& path);

/// The contract a list of calls ends in.
struct LinContract {
  model::TBid contract = model::kBidPass;  ///< doubling included (+36, +72)
  model::handtype declarer = model::North;
  int doubling = 0;
  std::string text = "Pass";  ///< FinalBidStrXX form, "Pass" when passed out
};

/// The final contract of `calls` (a leading seat letter names the dealer and is skipped):
/// scanned from the last call back, passes skipped, doubles and redoubles before the final
/// bid counted; the declarer is the member of the final bidder's side who first named the
/// final strain. Calls may carry alert marks and note references.
LinContract ContractOfCalls(const std::vector<std::string>& calls, model::handtype dealer);

/// ContractOfCalls, setting the record's contract and doubling; the contract text.
std::string GetContract(const std::vector<std::string>& auction, model::handtype dlr,
                        TFillRecord& fillRec);

/// Where the reader puts what it finds: the tag router of a deal database, or a recorder in
/// tests. Tags are the PBN names; a deal's values arrive together, deal after deal.
class LinTarget {
 public:
  virtual ~LinTarget() = default;
  virtual void SetValue(int id, const std::string& tag, const std::string& value) = 0;
  /// Changes one Game column of a deal that was delivered earlier (team IMPs of the
  /// first room of a board, found when the second room is stored).
  virtual void UpdateEarlier(int id, const std::string& column, const std::string& value) = 0;
  /// After the last deal (lastId is 0 when none was stored).
  virtual void Finish(int lastId) = 0;
};

/// What the reader needs to know besides the text.
struct LinSource {
  std::string fileName;  ///< for messages
  std::string date;      ///< "yyyy.mm.dd" of the games, used when the round holds no date
  std::string fixedPlayer;
  int lastId = 0;  ///< the target's highest ID; the first board gets lastId + 1
  /// Show each message through the host as it is met (callers that list the messages
  /// themselves, such as zarvo-cli, turn this off).
  bool showMessages = true;
};

struct LinReadResult {
  int deals = 0;                      ///< boards stored
  int invalid = 0;                    ///< of them, boards without a complete deal
  std::vector<std::string> messages;  ///< every message, in order (shown at once through the host)
};

/// Reads LIN text (lines already joined) into the target. Problems are shown through
/// the host as they are met (each distinct text once per read) and all are listed in the
/// result.
LinReadResult ReadLin(std::string_view text, const LinSource& source, LinTarget& target,
                      host::UiHost& host);

/// Reads LIN text into a deal database, appending after its last ID, and writes the
/// buffered row at the end. `fileName` names the source in messages; `date` is used for
/// boards whose round is no date.
LinReadResult ReadLinText(std::string_view text, const std::string& fileName,
                          const std::string& date, TBDB& db, host::AppState& app,
                          bool showMessages = true);

/// The text of a LIN file as UTF-8 (Windows-1252 converted when the bytes are not valid
/// UTF-8), its lines joined without separators; nothing when the file cannot be read.
std::optional<std::string> LoadLinText(const std::string& path);

/// Reads a LIN file into a deal database (UTF-8, or Windows-1252 when not valid UTF-8).
/// The games' date comes from the file name or its modification date. A file that cannot
/// be read gives no deals and the message "File not found:  " with the path.
LinReadResult ReadLinFile(const std::string& path, TBDB& db, host::AppState& app,
                          bool showMessages = true);

}  // namespace zarvo::files

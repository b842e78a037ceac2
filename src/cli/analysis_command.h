#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "command.h"
#include "files/deal_record.h"

namespace zarvo::files {
class TBridgeINI;
}

namespace zarvo::cli {

// What the commands that judge every deal of a file from the fixed player's side share:
// the flags that name the fixed player and the deals, and the walk over the deals.

/// --fixed NAME | --seat N|E|S|W and --ids LIST, as declared.
struct DealSelection {
  std::optional<std::string> fixed;
  std::optional<std::string> seat;
  std::optional<std::string> ids;
};

/// Declares --fixed, --seat (excluding each other) and --ids.
void AddDealSelection(CLI::App& cli, DealSelection& selection);

/// The checked selection: the fixed player ("**North**" for --seat N) and the wanted IDs
/// (empty: every deal).
struct CheckedSelection {
  std::optional<std::string> fixedPlayer;  ///< nothing: the file's own
  std::vector<std::string> ids;
};

/// Checks the values; nothing after reporting a usage error of `name` (exit code 2).
std::optional<CheckedSelection> CheckSelection(const std::string& name,
                                               const DealSelection& selection);

/// The fixed player to judge from: the selection's, else the file's Data (0, "FixedPlayer").
std::string FixedPlayerOf(files::TBridgeINI& session, const CheckedSelection& selection);

/// Loads every selected deal (ID > 0, ascending) into `record` and hands it to `visit`;
/// `valid` is false for a deal that does not read ("Invalid game record on # " + ID has
/// been shown). Stops when the abort flag is set (Ctrl+C).
void ForEachDeal(files::TBridgeINI& session, const CheckedSelection& selection,
                 files::TFillRecord& record,
                 const std::function<void(const std::string& id, bool valid)>& visit);

}  // namespace zarvo::cli

#pragma once

#include <array>
#include <string>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "files/deal_record.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::viewer {

class TViewerSession;

/// Items of the Result group, index 0 first; "=" (kResultMade) is exactly level + 6 tricks.
inline constexpr std::array<const char*, 9> kResultItems{"-4", "-3", "-2", "-1", "=",
                                                         "+1", "+2", "+3", "+4"};
inline constexpr int kResultMade = 4;

/// The Change Contract dialog's five groups as item indexes (index 0 first).
struct TContractChoice {
  int level = 0;                            ///< Level: 0..6 stand for 1..7
  model::tTrump trump = model::Clubs;       ///< Trump: clubs 0 .. no-trump 4
  model::handtype declarer = model::North;  ///< DeclarerRG: North 0 .. West 3
  int doubled = 0;                          ///< DoubledRG: 0 no, 1 doubled, 2 redoubled
  int result = kResultMade;                 ///< TrksMade: 0 "-4" .. 8 "+4"
  friend bool operator==(const TContractChoice&, const TContractChoice&) = default;
};

/// The groups' selection for the shown deal: its contract (one club for a passed-out deal or
/// a deal without a readable contract), declarer, doubling, and the result it had ("=" when
/// it has none); out-of-range results select "-4" or "+4".
TContractChoice InitialValues(const files::TFillRecord& record);
/// "Board" (boardWord, translated by the caller), a blank and the record's board number.
std::string BoardLabel(const files::TFillRecord& record, const std::string& boardWord = "Board");

/// The highest Result index a level index allows: declarer never takes more than 13 tricks.
int MaxResultIndex(int levelIndex);

/// What a choice stands for, with the values written into the Game row.
struct TNewContract {
  model::TBid contract = model::kBid1C;
  model::handtype declarer = model::North;
  /// Declarer's tricks, 0..13.
  int tricks = 7;
  /// North-South duplicate score for the deal's vulnerability.
  int score = 0;
  std::string contractText;  ///< FinalBidStrXX: "4SX"
  std::string declarerText;  ///< "S"
  std::string resultText;    ///< "11"
  std::string scoreText;     ///< "690"
};

/// The contract of a choice (indexes outside their groups are brought into range; a result
/// beyond 13 tricks counts as 13) scored for the vulnerability.
TNewContract ContractOfChoice(const TContractChoice& choice, model::TVul vulnerability);

/// OK: the record's contract, declarer, doubling, tricks and score become the new ones in
/// memory (the tags too, so the score panel shows them); the contract copy keeps the loaded
/// contract. The file is not touched.
void ApplyToRecord(files::TFillRecord& record, const TNewContract& contract);

/// Save in File: writes Contract, Declarer, Result and Score of deal id (one statement, so the
/// row changes whole or not at all) and commits. False, after telling the user, when the file
/// could not be written.
bool SaveToFile(files::TBDB& db, const std::string& id, const TNewContract& contract);

/// What the dialog's OK or Save in File asks for.
enum class TContractApply { View, SaveInFile };

/// ChangeContractClick after OK or Save in File: the shown deal's record takes the choice,
/// Save in File also writes it into the open file, and the deal is shown again keeping the
/// viewer's state, so the play restarts under the new contract. False when no file is open
/// or the file could not be written (the record and view are changed either way: the user
/// sees what was chosen and has been told that the file kept the old values).
bool ApplyContractChange(TViewerSession& viewer, app::AppState& app, const TContractChoice& choice,
                         TContractApply how);

}  // namespace zarvo::viewer

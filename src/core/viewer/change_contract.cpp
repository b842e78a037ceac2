/*
 * Turns the Change Contract dialog's choices into a contract and back. InitialValues reads the
 * shown record into dialog indexes. ContractOfChoice turns indexes into a scored contract with its
 * Game-row texts, ApplyToRecord puts that into the in-memory record, and SaveToFile writes the
 * same texts into the open database. ApplyContractChange runs these in that order and then has the
 * viewer process the deal again, so the play restarts under the new contract.
 */
#include "viewer/change_contract.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "files/file_session.h"
#include "files/game_columns.h"
#include "files/sqlite_db.h"
#include "host/tr.h"
#include "model/scoring.h"
#include "viewer/viewer_session.h"

namespace zarvo::viewer {

namespace {

/// The record's Result as a trick count; nothing when the deal has no result.
std::optional<int> RecordedTricks(const files::TFillRecord& record) {
  // Blanks at both ends are trimmed and the whole remainder must parse as an integer: " 10 " gives
  // 10, while "10x", "" or "-" give nothing.
  std::string_view text = record.Tag(files::gcResult);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int tricks = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), tricks);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return tricks;
}

bool IsBid(model::TBid bid) {
  return bid >= model::kBid1C && bid <= model::kBid7NT;
}

}  // namespace

TContractChoice InitialValues(const files::TFillRecord& record) {
  TContractChoice choice;
  // A passed-out deal (and one without a readable contract) offers one club.
  const bool hasContract = IsBid(model::BaseBid(record.Contract));
  const model::TBid contract = hasContract ? record.Contract : model::kBid1C;
  const model::TBid base = model::BaseBid(contract);
  const int level = model::BidLevel(base);
  choice.level = level - 1;
  choice.trump = model::BidStrain(base);
  // Any declarer value outside North..West selects North.
  choice.declarer = record.Declarer >= model::North && record.Declarer <= model::West
                        ? record.Declarer
                        : model::North;
  choice.doubled = model::BidDoubling(contract);
  // "=" sits at index 4: exactly level + 6 tricks. A passed-out deal has no result to show.
  const std::optional<int> tricks = hasContract ? RecordedTricks(record) : std::nullopt;
  // The result index is tricks - level - 2. Four spades with 10 tricks gives 4 ("="), with 12
  // tricks gives 6 ("+2"), and with 5 tricks gives -1, which is clamped to 0 ("-4").
  choice.result = tricks ? std::clamp(*tricks - level - 2, 0, 8) : kResultMade;
  return choice;
}

std::string BoardLabel(const files::TFillRecord& record, const std::string& boardWord) {
  return boardWord + " " + record.Tag(files::gcBoard);
}

int MaxResultIndex(int levelIndex) {
  const int level = std::clamp(levelIndex, 0, 6) + 1;
  // Index i stands for level + i + 2 tricks, so 13 tricks is index 11 - level. Level 7 allows 4
  // ("="); level 1 would allow 10 and is capped at the list's last index, 8.
  return std::min(8, 13 - level - 2);
}

TNewContract ContractOfChoice(const TContractChoice& choice, model::TVul vulnerability) {
  TNewContract result;
  const int level = std::clamp(choice.level, 0, 6) + 1;
  const model::tTrump trump = std::clamp<int>(choice.trump, model::Clubs, model::NoTrump);
  const int doubled = std::clamp(choice.doubled, 0, 2);
  result.declarer = std::clamp<int>(choice.declarer, model::North, model::West);
  // Four spades (level 4, trump 3) gives 5*4+3-2 = 21, and each doubling step adds 36, so four
  // spades doubled is 57.
  result.contract = 5 * level + trump - 2 + 36 * doubled;
  // Seven-level overtricks would be more than 13 tricks; no deal can record that.
  result.tricks = std::min(13, level + std::clamp(choice.result, 0, 8) + 2);
  result.score = model::ContractScore(result.contract, result.declarer, result.tricks,
                                      model::IsVulnerable(vulnerability, result.declarer));
  result.contractText = model::FinalBidStrXX(result.contract);
  result.declarerText = model::HandtoStr(result.declarer);
  result.resultText = std::to_string(result.tricks);
  result.scoreText = std::to_string(result.score);
  return result;
}

void ApplyToRecord(files::TFillRecord& record, const TNewContract& contract) {
  // The contract copy stays the loaded contract: it is what the recorded play belongs to.
  const model::TBid base = model::BaseBid(contract.contract);
  record.Contract = contract.contract;
  record.Strain = model::BidStrain(base);
  record.Level = model::BidLevel(base);
  record.Doubling = model::BidDoubling(contract.contract);
  // A four-level contract needs 10 tricks.
  record.TricksNeeded = record.Level + 6;
  record.Declarer = contract.declarer;
  record.Tricks = contract.tricks;
  record.Score = contract.score;
  record.ScoreComputed = true;
  record.Tag(files::gcContract) = contract.contractText;
  record.Tag(files::gcDeclarer) = contract.declarerText;
  record.Tag(files::gcResult) = contract.resultText;
  record.Tag(files::gcScore) = contract.scoreText;
  // This is computed last, from the new contract, once Tricks and the other fields hold their new
  // values.
  record.ResultText = record.GetResultString(record.Contract);
}

bool SaveToFile(files::TBDB& db, const std::string& id, const TNewContract& contract) {
  try {
    // A closed file throws the same DbError, so it takes the catch path and the user gets the
    // usual message.
    if (!db.IsOpen()) throw files::DbError("the file is not open", 0);
    files::Statement& update =
        db.Db().Cached("UPDATE Game SET Contract=?, Declarer=?, Result=?, Score=? WHERE ID=?");
    update.Bind(1, contract.contractText)
        .Bind(2, contract.declarerText)
        .Bind(3, contract.resultText)
        .Bind(4, contract.scoreText)
        .BindID(5, id)
        .Run();
    // The commit is reached only after the statement ran; a throw while binding or running skips
    // it.
    db.Commit();
    return true;
  } catch (const files::DbError& e) {
    db.App().host.ShowMessage(
        host::Fill(host::Tr("Cannot write %1:\r\n%2"), {db.SQLPath, e.what()}));
    return false;
  }
}

bool ApplyContractChange(TViewerSession& viewer, app::AppState& app, const TContractChoice& choice,
                         TContractApply how) {
  // Without an open file or session nothing is changed and false is returned.
  if (!viewer.HasFile() || !app.session) return false;
  files::TBridgeINI& session = *app.session;
  files::TFillRecord& record = session.FillRecord;
  const TNewContract contract = ContractOfChoice(choice, record.Vulnerability);
  // The record changes before any save, so a failed save still leaves the new contract in memory
  // and on view.
  ApplyToRecord(record, contract);
  // The contract is the user's now, not the par contract a deal without one is played in.
  session.ContractFromPar = false;
  bool written = true;
  if (how == TContractApply::SaveInFile) {
    written = SaveToFile(session, record.ID, contract);
  }
  // This runs whether or not the save succeeded; true keeps the viewer's state while the deal is
  // shown again.
  viewer.ProcessDeal(true);
  return written;
}

}  // namespace zarvo::viewer

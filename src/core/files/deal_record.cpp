#include "files/deal_record.h"

namespace zarvo::files {

TFillRecord::TFillRecord(host::AppState& app) : m_app(app) {
  Clear();
}
void TFillRecord::Clear() {
  Tags.fill("?");
  Columns.fill("?");
}
void TFillRecord::Load(const std::string&, TBDB&) {}
std::string TFillRecord::ContractFromBids(int& thisContract) {
  thisContract = 2;
  return "Pass";
}
std::string TFillRecord::GetResultString(int) const {
  return "-";
}
bool TFillRecord::ReadDealText() {
  return false;
}
bool TFillRecord::DealIsValid() {
  return false;
}
void TFillRecord::NormaliseAuction() {}
bool TFillRecord::IsMatchPoints() const {
  return IsMatchPoints(Tags[gcScoring]);
}
bool TFillRecord::IsMatchPoints(std::string_view) {
  return false;
}
double TFillRecord::ScoreFromText(std::string_view) {
  return 0;
}
int TFillRecord::ScoreFromTextInt(std::string_view) {
  return 0;
}
double TFillRecord::PercentageFromText(std::string_view) {
  return 0;
}
int TFillRecord::NthHighestRank(int, int, int) const {
  return 2;
}
int TFillRecord::ColumnIndex(std::string_view) {
  return 0;
}
std::string TFillRecord::DataValue(std::string_view, const std::string& def) const {
  return def;
}
void TFillRecord::ResetColumns() {}
void TFillRecord::GuessDeclarer() {}
void TFillRecord::ReadDDTable() {}
void TFillRecord::ReadParResult() {}
void TFillRecord::LayOutPlay() {}
void TFillRecord::ProcessScoreTables() {}
void TFillRecord::EvaluateHands() {}

}  // namespace zarvo::files

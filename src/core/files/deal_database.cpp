#include "files/deal_database.h"

#include "files/deal_record.h"

namespace zarvo::files {

TBDB::TBDB(host::AppState& app, const std::string& fileName, bool checkDuplicatesOnOpen)
    : CheckDuplicatesOnOpen(checkDuplicatesOnOpen), m_app(app) {
  (void)fileName;
}
TBDB::~TBDB() = default;
void TBDB::SetFileNames(const std::string&) {}
bool TBDB::TableExists(const std::string&) {
  return false;
}
int TBDB::CountRows(const std::string&) {
  return 0;
}
std::string TBDB::GetLastID() {
  return "0";
}
void TBDB::LoadFirstLast() {}
std::string TBDB::FetchGameStr(const std::string&, const std::string&, const std::string& def) {
  return def;
}
std::string TBDB::FetchData(const std::string&, const std::string&, const std::string& def) {
  return def;
}
void TBDB::FetchAllData(const std::string&, DataList& list) {
  list.clear();
}
void TBDB::StoreAllData(const std::string&, const DataList&) {}
void TBDB::SetData(const std::string&, const std::string&, const std::string&) {}
void TBDB::UpdateGame(const std::string&, const std::string&, const std::string&) {}
void TBDB::DeleteData(const std::string&, const std::string&) {}
void TBDB::SetValue(const std::string&, const std::string&, TFillRecord&, const std::string&) {}
void TBDB::FlushGame(const std::string&, TFillRecord&, bool) {}
void TBDB::ReadDeal(const std::string&, TFillRecord&, bool) {}
void TBDB::SetFixedPlayer(const std::string&, bool) {}
void TBDB::DeleteDeals(const std::vector<std::string>&) {}
void TBDB::DropTable(const std::string&) {}
void TBDB::CreatePlayerTable() {}
void TBDB::CheckDeclarers() {}
bool TBDB::BackupDatabase(const std::string&) {
  return false;
}
std::string TBDB::GetBackupSQLFileName(const std::string& aFile) {
  return aFile;
}
std::string TBDB::GetBackupSQLFileName(const std::string& aFile, int, int) {
  return aFile;
}
std::string TBDB::DDtoStr(const DDTableArray&) {
  return {};
}
int TBDB::TagKind(std::string_view) {
  return 0;
}
void TBDB::Commit() {}
void TBDB::Compact() {}
void TBDB::OpenDatabase() {}
void TBDB::CreateTables() {}
void TBDB::UpgradeDatabase() {}
void TBDB::RebuildGameTable() {}
void TBDB::FindDuplicates() {}

}  // namespace zarvo::files

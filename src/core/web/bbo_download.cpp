/*
 * Runs the download window: opening it fills the form from the options and deletes a stale hand
 * list, "Get Results" stores the name and folder, builds the hand-list address, lets the caller's
 * fetch put the list in the download folder, asks where to save, then reads the list into a
 * database. The database is written under the temporary path of a settings::ReplaceFile and
 * becomes the file session only after a complete read with deals. Options are changed only through
 * app.options.Change.
 */
#include "web/bbo_download.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "files/deal_database.h"
#include "files/deal_importer.h"
#include "files/file_session.h"
#include "formats/text_encoding.h"
#include "host/tr.h"
#include "settings/replace_file.h"
#include "web/hand_list_reader.h"
#include "web/web_text.h"

namespace zarvo::web {

namespace fs = std::filesystem;

const char* const kUnableToDownloadMessage = host::TrNoop(
    "Unable to download deals for this player.\n\r\n\rEither no deals were played during the "
    "period OR\n\ryour BBO password has not been saved as a cookie by the default "
    "browser.\n\r\n\r1. *** CLOSE Zarvo ***\n\r2. Login to BBO with your default browser,\n\r   "
    "making sure to save your password.\n\r3. Sign out of BBO.\n\r4. Re-start Zarvo and try to "
    "download again.");

namespace {

// Reads the whole file as bytes and decodes them; nothing when the file cannot be opened or a read
// error occurs.
std::optional<std::string> LoadFile(const std::string& path) {
  std::ifstream in(fs::path(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return formats::DecodeText(bytes);
}

}  // namespace

std::string HandListPath(const std::string& folder) {
  return (fs::path(folder) / kHandListName).string();
}

bool DeleteStaleFile(host::UiHost& host, const std::string& path) {
  std::error_code ec;
  // A missing file counts as deleted; the error_code overloads report failures instead of
  // throwing.
  if (!fs::exists(fs::path(path), ec)) return true;
  // A failed removal, such as a file held open elsewhere, falls through to the message and false.
  if (fs::remove(fs::path(path), ec) && !ec) return true;
  host.ShowMessage(host::Fill(host::Tr("Close %1 which is open in another program."), {path}));
  return false;
}

std::vector<std::string> ListedBBONames(const settings::tOptArray& names) {
  std::vector<std::string> listed;
  for (const std::string& name : names) {
    // Order and duplicates are kept; only empty and "-" slots are dropped.
    if (!name.empty() && name != "-") listed.push_back(name);
  }
  return listed;
}

std::string HandListRequest(const app::WebEndpoints& web, const std::string& name,
                            std::int64_t startTime, std::int64_t endTime) {
  // Only the name is encoded; for "joe", 100 and 200 the path is
  // "myhands/hands.php?username=joe&start_time=100&end_time=200&download=BBO.ddb", handed to
  // ServiceUrl.
  return web.ServiceUrl("myhands/hands.php?username=" + EncodeQueryValue(name) +
                        "&start_time=" + std::to_string(startTime) +
                        "&end_time=" + std::to_string(endTime) + "&download=" + kHandListName);
}

BBOddbResult ReadBBOddb(app::AppState& app, const std::string& listPath,
                        const std::string& databasePath, bool showMessages) {
  BBOddbResult result;
  const auto text = LoadFile(listPath);
  if (!text) {
    app.host.ShowMessage(host::Tr(kDownloadErrorMessage));
    return result;
  }
  // The header is checked before anything is written or closed.
  const std::vector<std::string> lines = HandListLines(*text);
  const auto header = FindHandListHeader(lines);
  // A list without a header returns with every flag false and shows no message.
  if (!header) return result;
  result.header = true;

  const std::string target = files::WithSQLExtension(databasePath);
  try {
    settings::ReplaceFile replace(target);
    HandListRead read;
    {
      files::TBDB db(app, replace.TempPath(), true);
      if (!db.IsOpen()) return result;
      files::DatabaseImporter importer(db);
      MovieReader::Report report;
      // With showMessages false the report stays empty, so problems are only collected in
      // read.messages.
      if (showMessages) report = [&app](const std::string& m) { app.host.ShowMessage(m); };
      read = ReadHandList(lines, importer, report);
      // Buffered rows must reach the database before Commit, or the last ones would be lost.
      importer.Flush();
      db.Commit();
    }
    // These are copied before the completeness check, so a caller sees the user and messages even
    // when no database results.
    result.user = read.user;
    result.deals = read.deals;
    result.messages = read.messages;
    // A list cut short, or one without deals, gives no database.
    if (!read.complete || read.deals == 0) return result;

    // The new file replaces the chosen one only now.
    if (!files::OpenReplacedDatabase(app, replace)) return result;
    result.database = app.session->SQLPath;
    result.ok = true;
  } catch (const std::exception&) {
    app.host.ShowMessage(host::Tr(kDownloadErrorMessage));
  }
  return result;
}

DownloadFormState ShowDownloadForm(app::AppState& app, const LocalMoment& now) {
  const settings::TOption& o = app.options.Options();
  DownloadFormState state;
  state.folder = o.DownloadFolder;
  // Its result is ignored; DeleteStaleFile has already shown its own message.
  DeleteStaleFile(app.host, HandListPath(state.folder));
  state.names = ListedBBONames(o.BBONames);
  state.periods = PeriodNames(now);
  // A stored period outside 0..kPeriodCount-1 is pulled to the nearest end.
  state.period = std::clamp(o.DownloadPeriod, 0, kPeriodCount - 1);
  state.monthName = o.MonthName;
  state.utcHint = UtcHint(now);
  return state;
}

int GetBBOHands(app::AppState& app, const DownloadRequest& request, const HandListFetch& fetch) {
  // The folder is stored even when the name turns out blank.
  app.options.Change([&](settings::TOption& o) { o.DownloadFolder = request.folder; });
  if (request.name.empty()) {
    app.host.ShowMessage(host::Tr(kBlankNameMessage));
    return drNothing;
  }
  host::BusyScope busy(app.host);
  app.fixedPlayer = request.name;
  app.options.Change([&](settings::TOption& o) { o.FixedPlayer = request.name; });
  app.options.AddBBOName(request.name);
  const PeriodWindow window = PeriodTimes(request.period, request.now, request.monthName);
  // Every false, including a cancelled save dialog or an incomplete list, ends in
  // kUnableToDownloadMessage.
  if (GetBBOfromWeb(app, request.name, window, HandListPath(request.folder), fetch)) {
    return drOpened;
  }
  app.host.ShowMessage(host::Tr(kUnableToDownloadMessage));
  return drNothing;
}

bool GetBBOfromWeb(app::AppState& app, const std::string& name, const PeriodWindow& window,
                   const std::string& listPath, const HandListFetch& fetch) {
  const std::string url = HandListRequest(app.web, name, window.startTime, window.endTime);
  if (!fetch(url, listPath)) return false;
  host::SaveFileRequest save;
  // The proposal is the name, a space, the period's label and ".sql".
  save.proposedName = name + " " + window.label + ".sql";
  save.folder = app.options.Options().InitDir;
  save.filter = host::Tr("Bridge DB file (*.sql)");
  const auto chosen = app.host.ChooseSaveFile(save);
  if (!chosen) return false;
  return ReadBBOddb(app, listPath, *chosen).ok;
}

void CloseDownloadForm(app::AppState& app, const std::string& folder, int period, bool monthName) {
  app.options.Change([&](settings::TOption& o) {
    o.DownloadFolder = folder;
    o.DownloadPeriod = period;
    o.MonthName = monthName;
  });
}

}  // namespace zarvo::web

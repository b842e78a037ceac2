/*
 * Connects the PBN and LIN readers to a deal database. DatabaseImporter takes each tag through
 * SetValue and keeps the Game columns of one deal in a pending row and its Data tags in a list.
 * Flush writes both with StoreGame and StoreAllData, then resets the row for the next deal.
 * ReadPbnFile and ReadLinFile load the source text and report an unreadable one as "File not
 * found". New deals are numbered after the database's highest ID.
 */
#include "files/deal_importer.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "files/deal_database.h"
#include "formats/lin_reader.h"
#include "formats/pbn_reader.h"
#include "formats/text_encoding.h"
#include "host/tr.h"
#include "host/ui_host.h"

namespace zarvo::files {

namespace {

int LastIdOf(TBDB& db) {
  int lastId = 0;
  const std::string last = db.GetLastID();
  // from_chars leaves lastId at 0 when the text does not start with a number, so numbering then
  // starts at 1.
  std::from_chars(last.data(), last.data() + last.size(), lastId);
  return lastId;
}

/// The readers' messages in the program's language.
formats::MessageWords CatalogueWords() {
  // Readers get English text translated through host::Tr.
  return {[](const std::string& english) { return host::Tr(english); }};
}

}  // namespace

DatabaseImporter::DatabaseImporter(TBDB& db) : m_db(db) {
  StartRow();
}

void DatabaseImporter::StartRow() {
  // A tag the source omits is stored with these defaults: empty from gcHeading to gcPlay, "?" from
  // gcRoom to gcLead.
  for (int pos = gcHeading; pos <= gcPlay; ++pos) m_row[pos].clear();
  for (int pos = gcRoom; pos <= gcLead; ++pos) m_row[pos] = "?";
  m_data.clear();
}

void DatabaseImporter::SetValue(int id, const std::string& tag, const std::string& value) {
  const int pos = GameColumnIndex(tag);
  if (pos == gcData) {
    // Data of the pending deal waits to be written with its row. Data of any other ID is written
    // at once, including one that arrives before any Game column of its deal.
    if (m_rowPending && id == m_pendingId) {
      m_data.emplace_back(tag, value);
    } else {
      m_db.SetData(std::to_string(id), tag, value);
    }
    return;
  }
  // A Game column of a new ID writes the previous deal first, so each deal's row is one StoreGame
  // call.
  if (m_rowPending && id != m_pendingId) Flush();
  m_pendingId = id;
  m_rowPending = true;
  m_row[pos] = value;
}

void DatabaseImporter::UpdateEarlier(int id, const std::string& column, const std::string& value) {
  m_db.UpdateGame(std::to_string(id), column, value);
}

void DatabaseImporter::Finish(int /*lastId*/) {
  // Without this the last deal read would never be stored; the reader's lastId is not needed.
  Flush();
}

void DatabaseImporter::Flush() {
  if (!m_rowPending) return;
  const std::string id = std::to_string(m_pendingId);
  m_db.StoreGame(id, m_row);
  m_db.StoreAllData(id, m_data);
  m_rowPending = false;
  // The reset keeps the next deal from inheriting this deal's columns and Data.
  StartRow();
}

formats::ReadResult ReadPbn(std::vector<std::string> lines, const std::string& fileName,
                            int firstId, TBDB& db) {
  DatabaseImporter importer(db);
  formats::PbnReader reader(importer, fileName, firstId);
  reader.SetWords(CatalogueWords());
  reader.Read(std::move(lines));
  // Runs only after the reader is done, so it sees the deals of the whole source.
  db.CheckDeclarers();
  return reader.Result();
}

formats::ReadResult ReadPbnFile(const std::filesystem::path& path, TBDB& db, app::AppState& app,
                                int showMessages) {
  std::error_code error;
  std::optional<std::vector<std::string>> lines;
  // A directory, or a path that cannot be read, leaves lines empty and is reported as not found;
  // the error_code form of is_directory does not throw.
  if (!std::filesystem::is_directory(path, error)) lines = formats::ReadTextFileLines(path);
  formats::ReadResult result;
  if (!lines) {
    result.messages.push_back(host::Fill(host::Tr("File not found:  %1"), {path.string()}));
  } else {
    result = ReadPbn(std::move(*lines), path.string(), LastIdOf(db) + 1, db);
  }
  // Caps the count at the number of messages: 5 with 12 messages shows the first 5, and 0 or a
  // negative value shows none.
  const int shown = std::min<int>(showMessages, static_cast<int>(result.messages.size()));
  for (int i = 0; i < shown; ++i) app.host.ShowMessage(result.messages[i]);
  return result;
}

formats::ReadResult ReadLinText(std::string_view text, const std::string& fileName,
                                const std::string& date, TBDB& db, app::AppState& app,
                                bool showMessages) {
  formats::LinSource source;
  source.fileName = fileName;
  source.date = date;
  source.fixedPlayer = app.fixedPlayer;
  // ReadLin gets the last ID itself, while ReadPbn is given the next free one (last + 1).
  source.lastId = LastIdOf(db);
  source.words = CatalogueWords();
  if (showMessages) {
    source.showMessage = [&app](const std::string& message) { app.host.ShowMessage(message); };
  }
  DatabaseImporter importer(db);
  return formats::ReadLin(formats::JoinLinLines(std::string(text)), source, importer);
}

formats::ReadResult ReadLinFile(const std::string& path, TBDB& db, app::AppState& app,
                                bool showMessages) {
  const auto text = formats::LoadLinText(path);
  if (!text) {
    formats::ReadResult result;
    // The message is returned in the result as well as shown, and no deal is read.
    result.messages.push_back(host::Fill(host::Tr("File not found:  %1"), {path}));
    if (showMessages) app.host.ShowMessage(result.messages.back());
    return result;
  }
  // Messages name only the base name, while the date is taken from the full path.
  const std::string fileName = std::filesystem::path(path).filename().string();
  return ReadLinText(*text, fileName, formats::LinFileDate(path), db, app, showMessages);
}

}  // namespace zarvo::files

#pragma once

// Reading PBN and LIN files into a deal database: the readers of formats/ deliver the deals,
// DatabaseImporter stores them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "files/game_columns.h"
#include "formats/deal_sink.h"

namespace zarvo::files {

/// Stores the deals a reader delivers into a deal database. The tags of one deal are gathered
/// into its pending Game row (one INSERT per deal) and its Data rows; the deal is written when
/// a Game column of another ID arrives, or by Flush. A Data row of any other deal than the
/// pending one is written at once. The tag "Heading" is no column and is not stored.
class DatabaseImporter : public formats::DealSink {
 public:
  explicit DatabaseImporter(TBDB& db);
  void SetValue(int id, const std::string& tag, const std::string& value) override;
  void UpdateEarlier(int id, const std::string& column, const std::string& value) override;
  /// Writes the pending deal.
  void Finish(int lastId) override;

  /// Writes the pending deal, if any; the next deal starts from an empty row (Event..Play
  /// empty, Room..Lead "?").
  void Flush();
  /// Whether a Game row waits to be written, and under which ID.
  bool RowPending() const { return m_rowPending; }
  int PendingId() const { return m_pendingId; }

 private:
  void StartRow();

  TBDB& m_db;
  int m_pendingId = 0;
  bool m_rowPending = false;
  GameRow m_row;
  DataList m_data;
};

/// Reads PBN lines into a deal database (the first deal gets firstId), then checks the
/// declarers (TBDB::CheckDeclarers).
formats::ReadResult ReadPbn(std::vector<std::string> lines, const std::string& fileName,
                            int firstId, TBDB& db);

/// Converts a PBN file into db (its deals get IDs from db's last ID + 1) and shows the first
/// `showMessages` messages through the host, as the program does after every read. A file that
/// cannot be read gives no deals and the message "File not found:  " + path.
formats::ReadResult ReadPbnFile(const std::filesystem::path& path, TBDB& db, app::AppState& app,
                                int showMessages = 5);

/// Reads LIN text into a deal database, appending after its last ID. `fileName` names the
/// source in messages; `date` is used for boards whose round is no date. With showMessages
/// each message is shown through the host as it is met.
formats::ReadResult ReadLinText(std::string_view text, const std::string& fileName,
                                const std::string& date, TBDB& db, app::AppState& app,
                                bool showMessages = true);

/// Reads a LIN file into a deal database (UTF-8, or Windows-1252 when not valid UTF-8).
/// The games' date comes from the file name or its modification date. A file that cannot
/// be read gives no deals and the message "File not found:  " with the path.
formats::ReadResult ReadLinFile(const std::string& path, TBDB& db, app::AppState& app,
                                bool showMessages = true);

}  // namespace zarvo::files

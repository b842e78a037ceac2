#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "files/deal_record.h"
#include "print/sheet.h"
#include "print/sheet_text.h"
#include "settings/option.h"

namespace zarvo::files {
class TBridgeINI;
}

namespace zarvo::print {

/// The deal formatter's layout: up to 25 deals of the open file laid out on one sheet, a
/// block of cells per deal (board data, the hands around a compass box, the bidding with
/// its notes, the play and the DD table), two deals to a printed page.
///
/// Deals are read from the file session into a record of the sheet's own; the session's
/// current deal is left alone (the four hands of the run are refilled, so the viewer shows
/// its deal again afterwards). Paging follows the deal list by position, so files whose IDs
/// have gaps or do not start at 1 page like any other.
class TDealSheet {
 public:
  /// Deals per sheet, and the count that lays out every deal.
  static constexpr int kPageSet = 25;
  static constexpr int kAllDeals = 999;
  /// The column widths in screen pixels of columns 0 to 18.
  static const std::vector<int>& ColumnWidths();

  TDealSheet(app::AppState& app, files::TBridgeINI& session, TSheetWords words,
             settings::TPrintOptions options);

  /// The seat laid out at the bottom of a deal; when unset, the fixed player's seat in the deal
  /// (South when the fixed player does not play it).
  std::function<int(const files::TFillRecord&)> bottomSeat;

  /// The deal list the sheet pages through; every deal of the file in ID order by default.
  void SetDealList(std::vector<std::string> ids);
  const std::vector<std::string>& DealList() const { return m_ids; }
  void SetOptions(const settings::TPrintOptions& options) { m_options = options; }
  const settings::TPrintOptions& Options() const { return m_options; }

  /// From the first deal of the list, 25 deals.
  void FillFirst();
  /// Lays out count deals (kAllDeals: every deal) from the deal whose ID is start; a start
  /// not in the list lays out from where the list stands.
  void FillTheseHands(const std::string& start, int count);
  /// The 25 deals before the first on the sheet (from the first deal at most).
  void Prior25();
  /// The 25 deals after the last on the sheet.
  void Next25();

  /// Lays out one deal's block from row `row`; returns the block's last row plus 2.
  int FillEntireHand(const files::TFillRecord& record, const std::vector<std::string>& notes,
                     int row);
  /// The 16 holding texts of a record by seat and suit (ZarvoSuitStr).
  void FillCards(const files::TFillRecord& record);

  const TSheet& Sheet() const { return m_sheet; }
  /// "Zarvo: " + Event, Site and Date of the first deal laid out, cut to 100 characters.
  const std::string& Caption() const { return m_caption; }
  /// The page title: the Event of the last deal laid out.
  const std::string& Title() const { return m_title; }
  const std::string& StartID() const { return m_startID; }
  bool PriorEnabled() const { return m_priorEnabled; }
  bool NextEnabled() const { return m_nextEnabled; }
  /// IDs of the deals on the sheet, in order.
  const std::vector<std::string>& LaidOut() const { return m_laidOut; }

  /// The window caption of an event, site and date.
  static std::string MakeCaption(const std::string& event, const std::string& site,
                                 const std::string& date);

 private:
  void LayOutInfo(const files::TFillRecord& record, int row);
  void LayOutCompass(const files::TFillRecord& record, int row, int bottom);
  int LayOutPlay(const files::TFillRecord& record, int row);
  int LayOutDD(const files::TFillRecord& record, int header);
  void LayOutHand(int seat, const std::string& name, int nameRow, int firstSuitRow, int column);
  int LayOutBidding(const files::TFillRecord& record, const std::vector<std::string>& notes,
                    int row, int bottom);
  std::array<std::string, 4> Names(const files::TFillRecord& record) const;
  TCell& Put(int row, int column, std::string text);

  app::AppState& m_app;
  files::TBridgeINI& m_session;
  TSheetWords m_words;
  settings::TPrintOptions m_options;
  files::TFillRecord m_record;
  TSheet m_sheet;
  std::vector<std::string> m_ids;
  /// Position in the deal list of the first and the last deal on the sheet.
  int m_first = 0;
  int m_last = -1;
  std::vector<std::string> m_laidOut;
  std::string m_startID;
  std::string m_caption;
  std::string m_title;
  bool m_priorEnabled = false;
  bool m_nextEnabled = false;
  /// Holdings by seat and suit as written in the hands.
  std::array<std::array<std::string, 4>, 4> m_cards;
};

/// Sets one option of a sheet by its key in the options file ("Info", "Bids", "Plays", "DD",
/// "Names", "ShowHCP", "4Colors", "IDNo", "JustNS"; any case). False for an unknown key.
bool SetSheetOption(settings::TPrintOptions& options, std::string_view key, bool value);

/// What a command-line run lays out: from which deal, how many, which deals.
struct TSheetRequest {
  /// The first deal's ID; the first of the list when unset or not in the list.
  std::string from;
  /// Deals to lay out; TDealSheet::kAllDeals for all.
  int count = TDealSheet::kPageSet;
  /// The deals to page through, in this order; every deal of the file when empty.
  std::vector<std::string> ids;
};

/// Lays out a request over the sheet's deal list: the listed IDs that the list holds, then
/// the deals.
/// False when the list holds none of the IDs asked for.
bool LayOutRequest(TDealSheet& sheet, const TSheetRequest& request);

}  // namespace zarvo::print

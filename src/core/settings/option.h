#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/value_encoding.h"

namespace zarvo::settings {

/// An eight-entry list of the options file (keys "0" to "7"), most recent first.
using tOptArray = std::array<std::string, 8>;

/// The windows whose rectangles the options file keeps (section "Windows"); the
/// enumerator names are the keys.
enum class TWindow {
  Comments,
  Contract,
  CustomHand,
  DDResults,
  DownloadsForm,
  FilterRept,
  FixedPlayer,
  Form,
  FormTags,
  Options,
  PrintDeals,
  PrintOpts,
  ScoreBoard,
  ScoreTable,
  TeamScore,
};
inline constexpr int kWindowCount = 15;
inline constexpr std::array<std::string_view, kWindowCount> kWindowKeys{
    "Comments",   "Contract",    "CustomHand", "DDResults",  "DownloadsForm",
    "FilterRept", "FixedPlayer", "Form",       "FormTags",   "Options",
    "PrintDeals", "PrintOpts",   "ScoreBoard", "ScoreTable", "TeamScore"};

/// The windows with a zoom value (section "ScreenSize"); the names are the keys.
enum class TZoom { Main, Opt, ScoreBoard, Team, Contract, Filter, Download, About, BP, Notes };
inline constexpr int kZoomCount = 10;
inline constexpr std::array<std::string_view, kZoomCount> kZoomKeys{
    "Main", "Opt", "ScoreBoard", "Team", "Contract", "Filter", "Download", "About", "BP", "Notes"};
/// Ctrl with "+" or "-" changes a zoom value by this much.
inline constexpr int kZoomStep = 10;

/// Section "Printing": what a deal sheet shows.
struct TPrintOptions {
  bool DD = true;
  bool Bids = true;
  bool Plays = true;
  bool Info = true;
  bool ShowHCP = true;
  bool JustNS = false;
  bool FourColors = true;  ///< key "4Colors"
  bool Names = true;
  bool IDNo = true;
  bool operator==(const TPrintOptions&) const = default;
};

/// The settings record: every key of the options file with its default. Defaults that
/// depend on the machine (DownloadFolder, InitDir, Language, HonorLetters,
/// LastUpdateCheck) are filled in when the file is read (OptionsStore).
struct TOption {
  // Section "Options".
  bool AskFileExt = true;  ///< first-start notices still to be shown
  bool AutoPlay = false;
  int BackColor = 0x008000;  ///< a colour ($00BBGGRR); kept, no other effect
  int BackgroundColor = 6;   ///< colour scheme 0-6 (kColorSchemes)
  /// 0-3 North..West at the bottom, 4 the fixed player's seat, other values the
  /// declarer's seat.
  int BottomSeat = 4;
  int CardStyle = 2;  ///< 0-3 (kCardStyleNames)
  bool DisplayHCP = true;
  std::string DownloadFolder;
  int DownloadPeriod = 1;
  std::string FixedPlayer;
  std::string HonorLetters;
  std::string InitDir;
  std::string Language = "?";
  TDateTime LastPlayed{};  ///< written as the time of each save; never read
  TDateTime LastUpdateCheck{};
  bool MonthName = true;
  std::string Nomsg;  ///< comma text of language numbers without translation notice
  bool NonDDPlayRed = true;
  bool SaveFilters = false;  ///< kept, no other effect
  bool ShowComments = true;
  bool ShowDDBidding = true;  ///< also written as DDCardsOn
  bool ShowHeader = false;
  bool Show4Hands = true;
  bool SlidingCards = false;
  bool WestArea = false;
  bool Zooming = true;

  std::array<int, kZoomCount> ScreenSize{40, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::array<TRect, kWindowCount> Windows{};
  TPrintOptions Printing;

  tOptArray BBONames{"-", "-", "-", "-", "-", "-", "-", "-"};
  tOptArray ACBLNos{"-", "-", "-", "-", "-", "-", "-", "-"};
  tOptArray RecentFiles{};  ///< only files that exist, no gaps; the rest empty
  tOptArray ClubGames{"-", "-", "-", "-", "-", "-", "-", "-"};
  tOptArray NightGames{"-", "-", "-", "-", "-", "-", "-", "-"};

  TRect& Window(TWindow w) { return Windows[static_cast<int>(w)]; }
  const TRect& Window(TWindow w) const { return Windows[static_cast<int>(w)]; }
  int& Zoom(TZoom z) { return ScreenSize[static_cast<int>(z)]; }
  int Zoom(TZoom z) const { return ScreenSize[static_cast<int>(z)]; }

  bool operator==(const TOption&) const = default;
};

/// Names of the card styles, by CardStyle.
inline constexpr std::array<std::string_view, 4> kCardStyleNames{"Letters", "Old Cards",
                                                                 "New Cards", "Symbols"};

/// Puts `name` first: the new list is the name followed by the old entries that differ
/// from it (case-sensitive), cut to eight. An empty name changes nothing; returns
/// whether the list changed.
bool AddToRecentList(tOptArray& list, const std::string& name);

/// Whether the comma text `nomsg` lists language number `language`.
bool NomsgHas(std::string_view nomsg, int language);
/// `nomsg` with `language` added (on) or removed (off).
std::string NomsgWith(std::string_view nomsg, int language, bool on);

/// The bottom-seat text of the options dialog: "**" + seat name + "**" for a fixed
/// seat (0-3), the fixed player's name for 4, otherwise "Declarer". `seatNames` are
/// North, East, South and West in the current language.
std::string BottomSeatText(int bottomSeat, const std::string& fixedPlayer,
                           const std::array<std::string, 4>& seatNames = {"North", "East", "South",
                                                                          "West"});

}  // namespace zarvo::settings

#pragma once

#include <array>
#include <string>
#include <string_view>

#include "host/tr.h"
#include "settings/option.h"

namespace zarvo::settings {

class OptionsStore;

// What the options dialog ("Get Zarvo Options") shows and changes. The window itself
// belongs to the GUI; everything it decides lives here.

inline constexpr std::string_view kOptionsDialogCaption = host::TrNoop("Get Zarvo Options");
inline constexpr std::string_view kBottomPlayerCaption = host::TrNoop("Bottom Player");
inline constexpr std::string_view kChangeBottomPlayerCaption =
    host::TrNoop("Change Bottom Player");

/// Results of the dialog: OK (the caller re-applies colours and display settings),
/// Cancel, Escape.
inline constexpr int kOptionsDialogOk = 1;
inline constexpr int kOptionsDialogCancel = 2;
inline constexpr int kOptionsDialogEscape = 11;

/// A check box of the dialog and the option it shows and sets on OK.
struct TOptionsDialogCheck {
  std::string_view caption;
  bool TOption::*field;
};

inline constexpr std::array<TOptionsDialogCheck, 8> kOptionsDialogChecks{{
    {host::TrNoop("Red card for every non-DD play"), &TOption::NonDDPlayRed},
    {host::TrNoop("Slide cards onto table"), &TOption::SlidingCards},
    {host::TrNoop("Show all comments"), &TOption::ShowComments},
    {host::TrNoop("Display HCP"), &TOption::DisplayHCP},
    {host::TrNoop("Show DD Bidding and DD Play"), &TOption::ShowDDBidding},
    {host::TrNoop("Automatically make opponents plays"), &TOption::AutoPlay},
    {host::TrNoop("Allow screen zooming with Ctrl +/-"), &TOption::Zooming},
    {host::TrNoop("Expanded area for West"), &TOption::WestArea},
}};

/// The captions of the dialog's card styles, by CardStyle: kCardStyleNames as the user reads
/// them, marked for translation.
inline constexpr std::array<std::string_view, 4> kCardStyleCaptions{
    host::TrNoop("Letters"), host::TrNoop("Old Cards"), host::TrNoop("New Cards"),
    host::TrNoop("Symbols")};

/// The values the dialog edits: its check boxes (in kOptionsDialogChecks order), the
/// card style (CardStyleRG) and the colour scheme (ColorGroup).
struct TOptionsDialogValues {
  std::array<bool, kOptionsDialogChecks.size()> checks{};
  int cardStyle = 2;
  int colorScheme = 6;

  /// What the dialog shows when it opens.
  static TOptionsDialogValues FromOption(const TOption& option);
  /// Copies the values into the settings, as OK does.
  void ApplyTo(TOption& option) const;
};

/// The text of BottomPlayer: "Bottom Player" + "  -  " + the bottom-seat text.
std::string BottomPlayerText(const TOption& option, const std::array<std::string, 4>& seatNames = {
                                                        "North", "East", "South", "West"});

/// OK: copies the values, writes all settings and gives kOptionsDialogOk.
int AcceptOptionsDialog(OptionsStore& store, const TOptionsDialogValues& values);

}  // namespace zarvo::settings

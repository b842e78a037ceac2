#pragma once

#include <array>
#include <string>
#include <string_view>

#include "settings/option.h"

namespace zarvo::settings {

class OptionsStore;

// What the options dialog ("Get Zarvo Options") shows and changes. The window itself
// belongs to the GUI; everything it decides lives here.

inline constexpr std::string_view kOptionsDialogCaption = "Get Zarvo Options";
inline constexpr std::string_view kBottomPlayerCaption = "Bottom Player";
inline constexpr std::string_view kChangeBottomPlayerCaption = "Change Bottom Player";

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
    {"Red card for every non-DD play", &TOption::NonDDPlayRed},
    {"Slide cards onto table", &TOption::SlidingCards},
    {"Show all comments", &TOption::ShowComments},
    {"Display HCP", &TOption::DisplayHCP},
    {"Show DD Bidding and DD Play", &TOption::ShowDDBidding},
    {"Automatically make opponents plays", &TOption::AutoPlay},
    {"Allow screen zooming with Ctrl +/-", &TOption::Zooming},
    {"Expanded area for West", &TOption::WestArea},
}};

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

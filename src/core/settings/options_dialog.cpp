/*
 * Converts settings into the options dialog's starting values and back, builds the bottom-player
 * caption, and saves the settings when OK is pressed. Check boxes map to options through
 * kOptionsDialogChecks, a table of pointers to members, so a box and its option share one index.
 */
#include "settings/options_dialog.h"

#include "settings/color_schemes.h"
#include "settings/options_store.h"

namespace zarvo::settings {

TOptionsDialogValues TOptionsDialogValues::FromOption(const TOption& option) {
  TOptionsDialogValues values;
  for (size_t i = 0; i < kOptionsDialogChecks.size(); ++i) {
    // Reads the bool field that entry i points to, so checks[i] always matches
    // kOptionsDialogChecks[i].
    values.checks[i] = option.*kOptionsDialogChecks[i].field;
  }
  values.cardStyle = option.CardStyle;
  values.colorScheme = option.BackgroundColor;
  return values;
}

void TOptionsDialogValues::ApplyTo(TOption& option) const {
  for (size_t i = 0; i < kOptionsDialogChecks.size(); ++i) {
    option.*kOptionsDialogChecks[i].field = checks[i];
  }
  // A radio group always has one item chosen; values outside the tables are left alone.
  if (cardStyle >= 0 && cardStyle < static_cast<int>(kCardStyleNames.size())) {
    option.CardStyle = cardStyle;
  }
  if (colorScheme >= 0 && colorScheme < static_cast<int>(kColorSchemes.size())) {
    option.BackgroundColor = colorScheme;
  }
}

std::string BottomPlayerText(const TOption& option, const std::array<std::string, 4>& seatNames) {
  return host::Tr(kBottomPlayerCaption) + "  -  " +
         BottomSeatText(option.BottomSeat, option.FixedPlayer, seatNames);
}

// Goes through OptionsStore::Change, so the file is written and a write failure is reported by the
// store; the result is kOptionsDialogOk even when writing fails.
int AcceptOptionsDialog(OptionsStore& store, const TOptionsDialogValues& values) {
  store.Change([&](TOption& option) { values.ApplyTo(option); });
  return kOptionsDialogOk;
}

}  // namespace zarvo::settings

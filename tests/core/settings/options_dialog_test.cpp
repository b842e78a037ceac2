/*
 * Tests the options dialog logic. TOptionsDialogValues::FromOption turns a TOption into dialog
 * values, AcceptOptionsDialog copies them back into the store and writes the file, and
 * BottomPlayerText names the bottom player's seat.
 */
#include "settings/options_dialog.h"

#include <gtest/gtest.h>

#include "settings/options_store.h"
#include "settings_test_env.h"
#include "support/scripted_host.h"

namespace zarvo::settings {
namespace {

TEST(OptionsDialog, OkCopiesEveryValueAndWritesTheFile) {
  testing::TempHome home;
  host::ScriptedHost host;
  OptionsStore store;
  ASSERT_TRUE(store.Open(host, home.Env()));

  TOptionsDialogValues values = TOptionsDialogValues::FromOption(store.Options());
  // colorScheme comes from BackgroundColor (first-start default 6) and cardStyle from CardStyle
  // (default 2), as the reread values below confirm.
  EXPECT_EQ(values.colorScheme, 6);
  EXPECT_EQ(values.cardStyle, 2);
  // Flipping every check makes each Boolean checked below the opposite of its first-start default;
  // for example NonDDPlayRed goes from True to False and AutoPlay from False to True.
  for (auto& check : values.checks) check = !check;
  values.cardStyle = 0;
  values.colorScheme = 3;
  EXPECT_EQ(AcceptOptionsDialog(store, values), kOptionsDialogOk);

  OptionsStore reread;
  ASSERT_TRUE(reread.Open(host, home.Env()));
  const TOption& o = reread.Options();
  EXPECT_FALSE(o.NonDDPlayRed);
  EXPECT_TRUE(o.SlidingCards);
  EXPECT_FALSE(o.ShowComments);
  EXPECT_FALSE(o.DisplayHCP);
  EXPECT_FALSE(o.ShowDDBidding);
  EXPECT_TRUE(o.AutoPlay);
  EXPECT_FALSE(o.Zooming);
  EXPECT_TRUE(o.WestArea);
  EXPECT_EQ(o.CardStyle, 0);
  EXPECT_EQ(o.BackgroundColor, 3);
  // Rebuilding the dialog values from the reread options must give the same checks, so no check is
  // lost on the way through the file.
  EXPECT_EQ(TOptionsDialogValues::FromOption(o).checks, values.checks);
}

TEST(OptionsDialog, BottomPlayerNamesTheSeatThePlayerOrDeclarer) {
  TOption option;
  option.FixedPlayer = "zia";
  // Seats 0 to 3 give the seat name in bold, seat 4 gives the FixedPlayer name, and 5 or -1 give
  // Declarer.
  const std::pair<int, const char*> cases[] = {
      {0, "Bottom Player  -  **North**"}, {3, "Bottom Player  -  **West**"},
      {4, "Bottom Player  -  zia"},       {5, "Bottom Player  -  Declarer"},
      {-1, "Bottom Player  -  Declarer"},
  };
  for (const auto& [seat, expected] : cases) {
    option.BottomSeat = seat;
    EXPECT_EQ(BottomPlayerText(option), expected) << seat;
  }
  option.BottomSeat = 2;
  // The optional list replaces the seat names, so seat 2 takes its third entry.
  EXPECT_EQ(BottomPlayerText(option, {"Nord", "Est", "Sud", "Ouest"}), "Bottom Player  -  **Sud**");
}

}  // namespace
}  // namespace zarvo::settings

/*
 * Tests the text forms that option values take in the INI file, Booleans, integers, rectangles and
 * date-times; each has an encoder and a parser that rejects or defaults text it cannot read.
 */
#include "settings/value_encoding.h"

#include <gtest/gtest.h>

namespace zarvo::settings {
namespace {

TEST(ValueEncoding, BooleansAreTrueOnlyForExactlyTrue) {
  EXPECT_EQ(BoolToIni(true), "True");
  EXPECT_EQ(BoolToIni(false), "False");
  EXPECT_TRUE(IniToBool("True"));
  // Only the exact text True is true; other case, digits, Yes and a leading blank all read as
  // false.
  for (const char* text : {"true", "TRUE", "1", "Yes", " True", "False", ""}) {
    EXPECT_FALSE(IniToBool(text)) << text;
  }
}

TEST(ValueEncoding, IntegersAreDecimalOrNothing) {
  // Blanks around the number and a leading sign are accepted; trailing text, a '$' hex form,
  // decimals, a lone sign and values beyond int range give no value.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"40", 40},
      {"-30", -30},
      {"+7", 7},
      {" 12 ", 12},
      {"12a", std::nullopt},
      {"", std::nullopt},
      {"$1F", std::nullopt},
      {"99999999999", std::nullopt},
      {"1.5", std::nullopt},
      {"-", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(IniToInt(text), expected) << text;
}

TEST(ValueEncoding, RectanglePartsDefaultSeparately) {
  // Each of the four parts falls back on its own to 10, 10, 100 or 100, so '5' keeps only its
  // first part and ',,,9' keeps only its last.
  const std::pair<const char*, TRect> cases[] = {
      {"1,2,300,400", {1, 2, 300, 400}}, {"-5, 6 ,7,8", {-5, 6, 7, 8}},
      {"1,2,x,4", {1, 2, 100, 4}},       {"5", {5, 10, 100, 100}},
      {"", {10, 10, 100, 100}},          {"a,b,c,d", {10, 10, 100, 100}},
      {",,,9", {10, 10, 100, 9}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(IniToRect(text), expected) << text;
  EXPECT_EQ(RectToIni({1, -2, 300, 400}), "1,-2,300,400");
  const TRect rect{10, 20, 110, 70};
  EXPECT_EQ(rect.Width(), 100);
  EXPECT_EQ(rect.Height(), 50);
}

TEST(ValueEncoding, DateTimesRoundTripAndRejectWhatIsNoDate) {
  const auto when = IniToDateTime("2024-03-05 07:08:09");
  ASSERT_TRUE(when.has_value());
  EXPECT_EQ(DateTimeToIni(*when), "2024-03-05 07:08:09");
  // A date without a time reads as midnight of that day.
  EXPECT_EQ(DateTimeToIni(*IniToDateTime("2024-03-05")), "2024-03-05 00:00:00");
  // Impossible dates, out-of-range hours, trailing text, other layouts and a time without seconds
  // are all rejected.
  for (const char* text : {"", "now", "2024-02-30 10:00:00", "2024-01-01 25:00:00",
                           "2024-01-01 10:00:00x", "05.03.2024", "2024-01-01 10:00"}) {
    EXPECT_FALSE(IniToDateTime(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace zarvo::settings

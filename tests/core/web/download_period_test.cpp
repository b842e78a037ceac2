/*
 * Checks how the download periods turn a local moment into a UTC window and a label, and how dates
 * typed as text become ranges. Each test builds the local moment with At and compares it against
 * seconds from Utc, so the expected numbers come from the calendar and not from the code under
 * test. Periods 0 to 3 count back in days; index 4 is the current month and each higher index is
 * one month earlier.
 */
#include "web/download_period.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace zarvo::web {
namespace {

LocalMoment At(int y, int mo, int d, int h, int mi, long offset) {
  LocalMoment m;
  m.year = y;
  m.month = mo;
  m.day = d;
  m.hour = h;
  m.minute = mi;
  m.utcOffset = offset;
  return m;
}

/// Seconds since 1970 of a UTC date-time.
std::int64_t Utc(int y, int mo, int d, int h) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  // timegm reads the fields as UTC with no daylight-saving shift, unlike mktime. It is a POSIX/BSD
  // extension rather than standard C++.
  return static_cast<std::int64_t>(timegm(&tm));
}

TEST(PeriodTimes, TodayAtOnePmFiveHoursBehindUtcIsOneDayEndingAtTheComingMidnight) {
  // At five hours behind UTC, local midnight of March 14 is 05:00 UTC, so every day boundary below
  // lands on 05:00.
  const LocalMoment now = At(2024, 3, 14, 13, 0, -5 * 3600);
  const PeriodWindow today = PeriodTimes(0, now, true);
  EXPECT_EQ(today.endTime - today.startTime, 86400);
  EXPECT_EQ(today.startTime, Utc(2024, 3, 14, 5));
  EXPECT_EQ(today.endTime, Utc(2024, 3, 15, 5));
  EXPECT_EQ(today.label, "2024-03-14 Thursday");

  const PeriodWindow yesterday = PeriodTimes(1, now, true);
  EXPECT_EQ(yesterday.startTime, Utc(2024, 3, 13, 5));
  EXPECT_EQ(yesterday.endTime, Utc(2024, 3, 14, 5));
  EXPECT_EQ(yesterday.label, "2024-03-13 Wednesday");

  // Period 2 starts seven days before today's start, on March 7, and shares today's end, so its
  // label names the end date, March 15.
  const PeriodWindow week = PeriodTimes(2, now, true);
  EXPECT_EQ(week.startTime, Utc(2024, 3, 7, 5));
  EXPECT_EQ(week.endTime, today.endTime);
  EXPECT_EQ(week.label, "2024-03-07 to 2024-03-15");
  // Period 3 goes back fourteen days. 2024 is a leap year, so March 14 minus 14 days is February
  // 29.
  EXPECT_EQ(PeriodTimes(3, now, true).startTime, Utc(2024, 2, 29, 5));
}

TEST(PeriodTimes, MonthsGoBackAcrossTheYearAndLabelWithOrWithoutTheName) {
  // At one hour ahead of UTC, each local month start is 23:00 UTC on the day before, hence the
  // minus 3600.
  const LocalMoment january = At(2025, 1, 20, 9, 30, 3600);
  const PeriodWindow december = PeriodTimes(5, january, true);
  EXPECT_EQ(december.startTime, Utc(2024, 12, 1, 0) - 3600);
  EXPECT_EQ(december.endTime, Utc(2025, 1, 1, 0) - 3600);
  EXPECT_EQ(december.label, "2024-12 December");
  EXPECT_EQ(PeriodTimes(5, january, false).label, "2024-12");
  // Period 4 is the current month, January 2025, so period 9 is five months earlier, August 2024.
  const PeriodWindow current = PeriodTimes(4, january, true);
  EXPECT_EQ(current.startTime, Utc(2025, 1, 1, 0) - 3600);
  EXPECT_EQ(current.endTime, Utc(2025, 2, 1, 0) - 3600);
  EXPECT_EQ(PeriodTimes(9, january, false).label, "2024-08");
}

TEST(PeriodNames, TenPeriodsWithTheCurrentMonthAndFiveBefore) {
  const auto names = PeriodNames(At(2025, 2, 3, 0, 0, 0));
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kPeriodCount));
  EXPECT_EQ(names[0], "Today");
  EXPECT_EQ(names[3], "14 days");
  EXPECT_EQ(names[4], "February");
  EXPECT_EQ(names[5], "January");
  EXPECT_EQ(names[6], "December");
  EXPECT_EQ(names[9], "September");
}

TEST(UtcHint, TheMomentInUtc) {
  // 22:15 at five hours behind is 03:15 the next day in UTC, crossing into the new year. 00:30 at
  // one hour ahead falls back to February 29.
  EXPECT_EQ(UtcHint(At(2024, 12, 31, 22, 15, -5 * 3600)), "UTC: 2025-01-01 03:15:00");
  EXPECT_EQ(UtcHint(At(2024, 3, 1, 0, 30, 3600)), "UTC: 2024-02-29 23:30:00");
}

TEST(RangeTimes, FromTheFirstMidnightToTheOneAfterTheLastDay) {
  // DateFromText takes its offset from the reference moment, two hours ahead here, so January 5
  // starts at 22:00 UTC on January 4.
  const auto from = DateFromText("2024-01-05", At(2024, 1, 1, 0, 0, 7200));
  const auto to = DateFromText("2024-01-06", At(2024, 1, 1, 0, 0, 7200));
  ASSERT_TRUE(from && to);
  const PeriodWindow w = RangeTimes(*from, *to);
  EXPECT_EQ(w.startTime, Utc(2024, 1, 4, 22));
  // The window ends at the midnight after the last day, two days after the start.
  EXPECT_EQ(w.endTime, Utc(2024, 1, 6, 22));
  EXPECT_EQ(w.label, "2024-01-05 to 2024-01-06");
  // Day-first dates with slashes and month 13 are both refused.
  EXPECT_FALSE(DateFromText("05/01/2024", *from));
  EXPECT_FALSE(LocalMomentFromText("2024-13-01 10:00"));
}

}  // namespace
}  // namespace zarvo::web

/*
 * Turns local calendar dates into windows of UTC seconds for the download periods and for
 * user-given date ranges, and labels each window with its dates. Day numbers counted from
 * 1970-01-01 link the parts: DaysFromCivil turns a date into a day number and CivilFromDays turns
 * it back, MidnightUtc turns a day number into the UTC instant of that local midnight, and
 * DateText and DayName label it. A LocalMoment carries the date, time and offset, taken from the
 * system zone by localtime_r or from checked sscanf input. UtcHint runs the same arithmetic with
 * the clock time added to show a moment in UTC.
 */
#include "web/download_period.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "host/tr.h"
#include "model/ascii_text.h"
#include "settings/local_time.h"

namespace zarvo::web {
namespace {

// Marked with TrNoop and translated later with host::Tr in PeriodNames; index 0 is January.
constexpr std::array<const char*, 12> kMonthNames = {
    host::TrNoop("January"), host::TrNoop("February"), host::TrNoop("March"),
    host::TrNoop("April"),   host::TrNoop("May"),      host::TrNoop("June"),
    host::TrNoop("July"),    host::TrNoop("August"),   host::TrNoop("September"),
    host::TrNoop("October"), host::TrNoop("November"), host::TrNoop("December")};
// Index 0 is Sunday, which is what the formula in DayName expects.
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

/// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // January and February count as months 11 and 12 of the year before, so a leap day falls last in
  // its counted year: 2024-02-29 is counted in 2023.
  y -= m <= 2 ? 1 : 0;
  // Subtracting 399 for negative years makes the division round down, so each era is a full
  // 400-year block.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  // Day of the year counted from March 1: March 1 gives (153*0+2)/5 = 0, and February 29 gives
  // (153*11+2)/5 + 28 = 365.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gives 584388 + 135080 = 719468 before this subtraction, so the epoch comes out as
  // day 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  // Subtracting 146096 for negative counts makes the division round down, so doe stays within
  // 0..146096.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = static_cast<int>(z - era * 146097);
  // The three corrections remove the leap days so that the last day of a leap year still divides
  // into the right year of the era.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March, so mp 10 and 11 are January and February of the next civil year;
  // the next line adds that year.
  const int m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

std::string DateText(std::int64_t days) {
  const Civil c = CivilFromDays(days);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", c.year, c.month, c.day);
  return buffer;
}

// C++ % keeps the sign, so +7 makes the index non-negative. Day 0 gives (0+7+4)%7 = 4, Thursday,
// and day -1 gives 3, Wednesday.
std::string DayName(std::int64_t days) {
  // 1970-01-01 was a Thursday.
  return kDayNames[static_cast<std::size_t>(((days % 7) + 7 + 4) % 7)];
}

/// The local midnight starting day `days`, in seconds since the epoch (UTC) with `offset`.
std::int64_t MidnightUtc(std::int64_t days, long offset) {
  // The offset is seconds east of UTC, so a local midnight at +3600 is one hour earlier in UTC.
  return days * 86400 - offset;
}

// tm counts years from 1900 and months from 0. tm_gmtoff is the offset in force at that moment,
// daylight saving included.
LocalMoment FromTm(const std::tm& tm) {
  LocalMoment m;
  m.year = tm.tm_year + 1900;
  m.month = tm.tm_mon + 1;
  m.day = tm.tm_mday;
  m.hour = tm.tm_hour;
  m.minute = tm.tm_min;
  m.second = tm.tm_sec;
  m.utcOffset = tm.tm_gmtoff;
  return m;
}

}  // namespace

LocalMoment CurrentLocalMoment() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return FromTm(tm);
}

std::optional<LocalMoment> LocalMomentFromText(std::string_view text) {
  const std::string t = model::Trim(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  char tail = 0;
  // The trailing %c only matches if something follows the minutes, so n becomes 6 and the text is
  // rejected. Three fields mean a date only, which then reads as midnight.
  const int n = std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d%c", &y, &mo, &d, &h, &mi, &tail);
  if ((n != 3 && n != 5) || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || y < 1971 || y > 9999) {
    return std::nullopt;
  }
  // An empty result from LocalTimeT means the fields give no local time, and the text reads as no
  // date.
  const std::optional<std::time_t> when = settings::LocalTimeT(y, mo, d, h, mi, 0);
  if (!when) return std::nullopt;
  std::tm local{};
  // Reading the instant back gives the normalised fields and the offset in force on that date, not
  // today's offset.
  localtime_r(&*when, &local);
  return FromTm(local);
}

std::optional<LocalMoment> DateFromText(std::string_view text, const LocalMoment& offsetFrom) {
  const std::string t = model::Trim(text);
  int y = 0, mo = 0, d = 0;
  char tail = 0;
  // Only a bare date is accepted, and any trailing character makes sscanf return 4.
  if (std::sscanf(t.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail) != 3 || mo < 1 || mo > 12 ||
      d < 1 || d > 31 || y < 1971 || y > 9999) {
    return std::nullopt;
  }
  // Normalised through the day count, so 2024-02-30 reads as the first of March.
  const Civil c = CivilFromDays(DaysFromCivil(y, mo, d));
  LocalMoment m;
  m.year = c.year;
  m.month = c.month;
  m.day = c.day;
  // The offset is copied from offsetFrom, not worked out for this date. Hour, minute and second
  // stay at 0.
  m.utcOffset = offsetFrom.utcOffset;
  return m;
}

std::vector<std::string> PeriodNames(const LocalMoment& now) {
  std::vector<std::string> names = {host::Tr("Today"), host::Tr("Yesterday"), host::Tr("7 days"),
                                    host::Tr("14 days")};
  for (int back = 0; back < 6; ++back) {
    // Counting back from the current month wraps across years: in February (month 2) with back 3,
    // (2-1-3)%12 = -2, which becomes 10, November.
    const int month = ((now.month - 1 - back) % 12 + 12) % 12;
    names.emplace_back(host::Tr(kMonthNames[static_cast<std::size_t>(month)]));
  }
  return names;
}

PeriodWindow PeriodTimes(int index, const LocalMoment& now, bool monthName) {
  const std::int64_t today = DaysFromCivil(now.year, now.month, now.day);
  // e is the UTC instant of the local midnight that ends today; every window below is measured
  // back from it.
  const std::int64_t e = MidnightUtc(today + 1, now.utcOffset);
  constexpr std::int64_t kDay = 86400;
  PeriodWindow w;
  switch (index) {
    case 0:
      w = {e - kDay, e, DateText(today) + " " + DayName(today)};
      break;
    case 1:
      w = {e - 2 * kDay, e - kDay, DateText(today - 1) + " " + DayName(today - 1)};
      break;
    case 2:
      // The window starts at the midnight beginning today-7 and ends at e, so it holds eight days.
      // The end label is today+1 because e is the end of the window and is not part of it.
      w = {e - 8 * kDay, e, DateText(today - 7) + " to " + DateText(today + 1)};
      break;
    case 3:
      w = {e - 15 * kDay, e, DateText(today - 14) + " to " + DateText(today + 1)};
      break;
    default: {
      // An index below 4, which only reaches here when it is negative, or an index above 9 is
      // clamped: back runs 0..5, and 4 is the current month.
      const int back = std::min(std::max(index, 4), 9) - 4;
      int year = now.year;
      int month = now.month - back;
      // Because back is at most 5, one wrap is enough: March going back 5 gives month -2+12 = 10
      // of the year before.
      if (month < 1) {
        month += 12;
        --year;
      }
      const int nextYear = month == 12 ? year + 1 : year;
      const int nextMonth = month == 12 ? 1 : month + 1;
      char label[64];
      std::snprintf(label, sizeof label, "%04d-%02d", year, month);
      // Both month edges use now's offset, not the offset in force on those dates.
      w.startTime = MidnightUtc(DaysFromCivil(year, month, 1), now.utcOffset);
      w.endTime = MidnightUtc(DaysFromCivil(nextYear, nextMonth, 1), now.utcOffset);
      w.label = label;
      // kMonthNames is used untranslated here.
      if (monthName) w.label += std::string(" ") + kMonthNames[static_cast<std::size_t>(month - 1)];
      break;
    }
  }
  return w;
}

// Both ends use from's offset. The end is the midnight after `to`, so the whole of the last day is
// included.
PeriodWindow RangeTimes(const LocalMoment& from, const LocalMoment& to) {
  const std::int64_t first = DaysFromCivil(from.year, from.month, from.day);
  const std::int64_t last = DaysFromCivil(to.year, to.month, to.day);
  return {MidnightUtc(first, from.utcOffset), MidnightUtc(last + 1, from.utcOffset),
          DateText(first) + " to " + DateText(last)};
}

std::string UtcHint(const LocalMoment& now) {
  const std::int64_t seconds = DaysFromCivil(now.year, now.month, now.day) * 86400 +
                               now.hour * 3600 + now.minute * 60 + now.second - now.utcOffset;
  // The division rounds down for negative seconds, so rest stays within 0..86399: -1 gives day -1
  // and 23:59:59.
  const std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const std::int64_t rest = seconds - days * 86400;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s %02d:%02d:%02d", DateText(days).c_str(),
                static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
  return host::Fill(host::Tr("UTC: %1"), {buffer});
}

}  // namespace zarvo::web

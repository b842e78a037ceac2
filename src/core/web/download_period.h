#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo::web {

/// A local date and time with the offset from UTC in force at that moment (seconds east of
/// UTC, daylight saving included).
struct LocalMoment {
  int year = 1970;
  int month = 1;  ///< 1..12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  long utcOffset = 0;
};

/// Now, from the system clock and time zone.
LocalMoment CurrentLocalMoment();
/// "YYYY-MM-DD HH:MM" (or "YYYY-MM-DD") in the system's time zone; nothing when it is no date.
std::optional<LocalMoment> LocalMomentFromText(std::string_view text);
/// "YYYY-MM-DD" as a local midnight with the offset of `offsetFrom`; nothing when no date.
std::optional<LocalMoment> DateFromText(std::string_view text, const LocalMoment& offsetFrom);

/// The number of periods of the download window: Today, Yesterday, 7 days, 14 days and the
/// current month with the five months before it.
inline constexpr int kPeriodCount = 10;

/// The names of the ten periods for the moment `now` (the months as "December").
std::vector<std::string> PeriodNames(const LocalMoment& now);

/// The time window of a request: seconds since 1970-01-01 00:00 UTC, and its label.
struct PeriodWindow {
  std::int64_t startTime = 0;
  std::int64_t endTime = 0;
  std::string label;
};

/// The window of period `index` (0..9) at the moment `now`. Local date-times are turned into
/// UTC with now's offset: E, the coming local midnight, ends Today, 7 days and 14 days.
PeriodWindow PeriodTimes(int index, const LocalMoment& now, bool monthName);

/// The days from `from` through `to` (local midnights with from's offset); the label
/// "yyyy-mm-dd to yyyy-mm-dd".
PeriodWindow RangeTimes(const LocalMoment& from, const LocalMoment& to);

/// "UTC: yyyy-mm-dd hh:mm:ss" of the moment.
std::string UtcHint(const LocalMoment& now);

}  // namespace zarvo::web

/*
 * Converts a broken-down local date and time into a time_t through mktime.
 */
#include "settings/local_time.h"

namespace zarvo::settings {

std::optional<std::time_t> LocalTimeT(int year, int month, int day, int hour, int minute,
                                      int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime decide whether daylight saving applies at that moment.
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return t;
}

}  // namespace zarvo::settings

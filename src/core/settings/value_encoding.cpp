/*
 * Converts option values to and from the text forms of the options file. The readers trim spaces
 * and tabs with TrimBlanks, then return either the value or nothing. IniToRect reads each
 * comma-separated part through IniToInt and keeps the default for any part that fails. Date-times
 * are written and read in local time to the second, with LocalTimeT turning the read fields back
 * into a time_t.
 */
#include "settings/value_encoding.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "settings/local_time.h"

namespace zarvo::settings {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // For example " \t12 " gives "12", and all-blank text gives an empty view.
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string BoolToIni(bool value) {
  return value ? "True" : "False";
}

bool IniToBool(std::string_view text) {
  return text == "True";
}

std::optional<int> IniToInt(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars accepts a leading '-' but not '+', so a '+' is dropped first; "+" alone then reads
  // as nothing.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters and out-of-range values both fail: "12x" gives nothing.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string RectToIni(const TRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

TRect IniToRect(std::string_view text) {
  int parts[4] = {kDefaultRect.left, kDefaultRect.top, kDefaultRect.right, kDefaultRect.bottom};
  for (int i = 0; i < 4; ++i) {
    // Each pass takes the text up to the next comma. For example "5,,x" gives 5, 10, 100, 100: the
    // empty part, the non-numeric part and the missing fourth part all keep their defaults. Text
    // after a fourth comma is ignored.
    const auto comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    if (auto value = IniToInt(part)) parts[i] = *value;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return {parts[0], parts[1], parts[2], parts[3]};
}

std::string DateTimeToIni(TDateTime value) {
  const std::time_t t = std::chrono::system_clock::to_time_t(value);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  // The buffer fits the 19 characters of this format plus its terminator.
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

std::optional<TDateTime> IniToDateTime(std::string_view text) {
  const std::string s(TrimBlanks(text));
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  int consumed = 0;
  // %n is not counted in the return value. Because it appears twice, consumed ends after the date
  // when three fields read and after the seconds when six do. A date alone therefore reads as
  // midnight, and any other trailing text fails the size test.
  const int fields = std::sscanf(s.c_str(), "%4d-%2d-%2d%n %2d:%2d:%2d%n", &y, &mo, &d, &consumed,
                                 &h, &mi, &sec, &consumed);
  if ((fields != 3 && fields != 6) || static_cast<size_t>(consumed) != s.size()) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(mo),
                                         std::chrono::day(d)};
  // year_month_day::ok rejects months outside 1 to 12 and days a month lacks, such as 2023-02-29.
  if (!date.ok() || y < 1900 || h > 23 || mi > 59 || sec > 59 || h < 0 || mi < 0 || sec < 0) {
    return std::nullopt;
  }
  const std::optional<std::time_t> t = LocalTimeT(y, mo, d, h, mi, sec);
  if (!t) return std::nullopt;
  return std::chrono::time_point_cast<std::chrono::seconds>(
      std::chrono::system_clock::from_time_t(*t));
}

TDateTime NowSeconds() {
  return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
}

}  // namespace zarvo::settings

#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zarvo::settings {

/// A window rectangle in screen pixels; right and bottom are exclusive edges, so the
/// width is right - left.
struct TRect {
  int left = 10;
  int top = 10;
  int right = 100;
  int bottom = 100;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const TRect&) const = default;
};

/// What a rectangle reads as when nothing usable is stored.
inline constexpr TRect kDefaultRect{10, 10, 100, 100};

/// Date-times of the options file, to the second.
using TDateTime = std::chrono::sys_seconds;

// The value encodings of the options file. Readers of typed values ignore blanks around
// the text; readers return nothing (or the given default) for text that does not read.

std::string BoolToIni(bool value);
/// True only when the text is exactly "True": "true" or "1" read as false.
bool IniToBool(std::string_view text);

/// Decimal integer with an optional sign; nothing for anything else or out of range.
std::optional<int> IniToInt(std::string_view text);

/// "left,top,right,bottom".
std::string RectToIni(const TRect& rect);
/// Each of the four parts that does not read as a number takes its part of
/// kDefaultRect (10, 10, 100, 100); missing parts likewise.
TRect IniToRect(std::string_view text);

/// "yyyy-mm-dd hh:nn:ss" in local time.
std::string DateTimeToIni(TDateTime value);
/// Reads "yyyy-mm-dd hh:nn:ss" (or "yyyy-mm-dd") as local time; nothing when it does
/// not read as a valid date and time.
std::optional<TDateTime> IniToDateTime(std::string_view text);

/// The current time, to the second.
TDateTime NowSeconds();

}  // namespace zarvo::settings

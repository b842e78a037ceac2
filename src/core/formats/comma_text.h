#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zarvo::formats {

// Comment lines of a deal travel through the database as one "comma text" value: the lines
// joined by commas, each line that holds a blank, a control character, a comma or a double
// quote (or nothing at all) enclosed in double quotes with inner double quotes doubled.

/// The lines as one comma text.
std::string ToCommaText(const std::vector<std::string>& lines);

/// The lines of a comma text: split at commas and, outside double quotes, at blanks and
/// control characters.
std::vector<std::string> FromCommaText(std::string_view text);

}  // namespace zarvo::formats

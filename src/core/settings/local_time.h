#pragma once

#include <ctime>
#include <optional>

namespace zarvo::settings {

/// The moment of a local date and time (the C library's rules for daylight saving and
/// fields out of range); nothing when it cannot be represented.
std::optional<std::time_t> LocalTimeT(int year, int month, int day, int hour, int minute,
                                      int second);

}  // namespace zarvo::settings

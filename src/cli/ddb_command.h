#pragma once

#include <iosfwd>
#include <string>

#include "web/bbo_download.h"

namespace zarvo::cli {

/// "Database", "User", "Deals" and "Messages" of a hand list read, then each message.
void PrintHandListSummary(const web::BBOddbResult& result, std::ostream& out);

/// A message of the program on a terminal: its CR and LF pairs, in either order, as plain
/// line breaks.
std::string PlainLines(std::string text);

}  // namespace zarvo::cli

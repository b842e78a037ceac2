/*
 * Writes the result of reading a hand list to a terminal stream, with the database, user, deal
 * count and message count first, then each message on its own after a blank line. Each message
 * first goes through PlainLines, which collapses CR and LF pairs into single line breaks.
 */
#include "ddb_command.h"

#include <ostream>

namespace zarvo::cli {

std::string PlainLines(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      const char other = c == '\r' ? '\n' : '\r';
      // A CR and LF pair in either order becomes a single break, so "a\r\nb" and "a\n\rb" both
      // give "a\nb". A lone CR also becomes LF, and "\r\r" gives two breaks.
      if (i + 1 < text.size() && text[i + 1] == other) ++i;
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

void PrintHandListSummary(const web::BBOddbResult& result, std::ostream& out) {
  out << "Database: " << result.database << "\n"
      << "User: " << result.user << "\n"
      << "Deals: " << result.deals << "\n"
      << "Messages: " << result.messages.size() << "\n";
  for (const std::string& message : result.messages) out << "\n" << PlainLines(message) << "\n";
}

}  // namespace zarvo::cli

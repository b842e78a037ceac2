#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/message_words.h"

namespace zarvo::formats {

/// What one deal of a read file may hold. Real files stay far below (the longest legal
/// auction has 319 calls; a heavily annotated deal carries a few dozen notes and some
/// kilobytes of commentary), so only a damaged or hostile file meets them: beyond a limit
/// the rest is left out with a message, and reading a file never costs more memory than a
/// small multiple of its size.
inline constexpr std::size_t kMaxCallsPerDeal = 1000;
inline constexpr std::size_t kMaxCardsPerDeal = 52;
inline constexpr std::size_t kMaxNotesPerDeal = 1000;
inline constexpr std::size_t kMaxCommentBytesPerDeal = std::size_t{1} << 20;
/// Annotations (note references, NAGs) joined to one call or card.
inline constexpr std::size_t kMaxAnnotationBytes = 100;
/// A file's line or board text quoted in a message is cut to this length.
inline constexpr std::size_t kMaxQuotedBytes = 200;

/// text cut to kMaxQuotedBytes (on a UTF-8 character boundary, "..." marking the cut).
inline std::string QuotedText(std::string_view text) {
  if (text.size() <= kMaxQuotedBytes) return std::string(text);
  std::size_t end = kMaxQuotedBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

/// The message for a deal beyond one of the limits: "More than 1000 calls in one deal: the
/// rest are left out", in the words' language. `what` is an English phrase ("calls"): the
/// translation template takes the second argument of every BeyondLimit call.
inline std::string BeyondLimitMessage(std::size_t limit, std::string_view what,
                                      const MessageWords& words = {}) {
  return words.Tr("More than") + " " + std::to_string(limit) + " " + words.Tr(std::string(what)) +
         " " + words.Tr("in one deal: the rest are left out");
}

}  // namespace zarvo::formats

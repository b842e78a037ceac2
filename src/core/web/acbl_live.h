#pragma once

// The pages of ACBL Live: one pair's recap scores, the hand records of a session and the
// page of one board's hands.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/deal_sink.h"
#include "host/tr.h"
#include "model/cards.h"

namespace zarvo::web {

inline constexpr const char* kWebFileNotDownloaded = host::TrNoop("Web file not downloaded");
/// A recap or hand-records page needs at least this many lines.
inline constexpr int kAcblMinimumLines = 150;

/// "Jul 27, 2025" (the first twelve characters of a heading) as "2025.07.27"; nothing when
/// it is no such date.
std::optional<std::string> AcblHeadingDate(std::string_view heading);

/// The text of an HTML fragment with its tags removed and entities decoded, trimmed.
std::string GetTag(std::string_view html);

/// The contract of a recap's contract cell: the level, the strain from the suit word in the
/// cell ("spade", "heart", "diam", "club"; none: no-trump) and "X" or "XX"; "Pass" when the
/// cell names no level.
std::string ParseContract(std::string_view cell);

/// The four hands of the blocks that begin at "<!-- north hand -->", "<!-- east hand -->",
/// "<!-- south hand -->" and "<!-- west hand -->": each block's first four lines that name a
/// suit ("spade", "heart", "diam", "club" or the suit entities) give that suit's cards.
/// Nothing when a hand is missing or the cards are no deal.
std::optional<model::THandSuitArray> Get4Hands(const std::vector<std::string>& lines,
                                               std::size_t from = 0);

/// Fetches a page of the ACBL Live site given by its path ("/event/..."): its text, or
/// nothing when it did not come.
using AcblPageFetch = std::function<std::optional<std::string>(const std::string& path)>;

/// What reading one ACBL Live page gave.
struct AcblRead {
  int result = 0;  ///< 1 when read
  int deals = 0;
  std::string date;  ///< "yyyy.mm.dd" of the session
  std::string event;
  std::vector<std::string> messages;
};

/// The recap of one pair: a board per row of the scores table; the hands come from the
/// row's viewer link, or from the board's hand page through `fetchHand`.
AcblRead ReadAcblRecap(const std::vector<std::string>& lines, formats::DealSink& sink,
                       const AcblPageFetch& fetchHand);

/// The hand records of a session: a board per "'board-num'" line.
AcblRead ReadAcblHandRecords(const std::vector<std::string>& lines, formats::DealSink& sink);

/// One board's hand page ("One ACBLLiveHand.html"): from its 100th line the "Dlr: " line, the
/// "Vul: " after it and the four hands. False when the page does not hold them.
bool ReadAcblHandPage(const std::vector<std::string>& lines, int id, formats::DealSink& sink,
                      std::optional<int> scoreNS);

}  // namespace zarvo::web

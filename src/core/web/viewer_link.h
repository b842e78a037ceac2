#pragma once

// A single game given by the online bridge service's hand-viewer link: either LIN text
// ("lin=...") or parameters ("n=", "s=", "a=", "p=", ...) as ACBL Live pages write them.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/deal_sink.h"
#include "host/tr.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::web {

inline constexpr const char* kInvalidUrlMessage = host::TrNoop("Invalid URL");
inline constexpr const char* kUnknownBidsMessage = host::TrNoop("Unknown bids ");

/// What the reader knows besides the link.
struct ViewerLinkContext {
  int id = 1;  ///< the deal's ID
  /// North-South's score of the board from elsewhere (a recap row): without a claim the
  /// declarer's tricks are the ones that score it.
  std::optional<int> scoreNS;
  std::string date;  ///< "yyyy.mm.dd" for LIN text whose round names no date
};

/// What reading a link gave.
struct ViewerLinkRead {
  bool ok = false;
  std::string message;  ///< "Invalid URL" or "Unknown bids " + auction when not ok
  int deals = 0;        ///< deals delivered (LIN text may hold several)
};

/// Cuts the query out of a pasted link: the text before a ">" (a pasted anchor), else from
/// the "?" of ".html?" on; URL-decoded, "%20" and "amp;" turned into blanks.
std::string CutViewerLink(std::string_view text);

/// The cards of one hand in the viewer's form: a suit letter ("s", "h", "d", "c", any case)
/// followed by its ranks ("10" or "t" for the ten, "-" for nothing). Nothing when a
/// character is none of these or a card comes twice.
/// Holdings by suit (clubs first).
std::optional<std::array<model::Holding, 4>> HandString(std::string_view text);

/// The calls of the viewer's "a" text (upper-cased): "P", "D" or "X", "R", or a level and a
/// strain letter ("N" or "NT" for no-trump); a "(...)" after a call explains it. Nothing when
/// a call cannot be read ("8H").
struct ViewerCall {
  std::string call;         ///< "Pass", "X", "XX", "1NT", "4S"
  std::string explanation;  ///< "" when none
};
std::optional<std::vector<ViewerCall>> ReadViewerAuction(std::string_view text);

/// The cards of the viewer's "p" text ("d2dadk..."), upper-cased ("D2"); nothing when the
/// text is not a list of cards (ACBL Live puts commentary in braces there).
std::optional<std::vector<std::string>> ReadViewerPlay(std::string_view text);

/// Reads a hand-viewer link into the sink as deal context.id (LIN text: from that ID on).
ViewerLinkRead ReadViewerLink(std::string_view link, formats::DealSink& sink,
                              const ViewerLinkContext& context);

/// The declarer's tricks whose duplicate score, from the declarer's side, is `declarerScore`;
/// nothing when no trick count scores it.
std::optional<int> TricksFromScore(model::TBid contract, model::handtype declarer, bool vulnerable,
                                   int declarerScore);

}  // namespace zarvo::web

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dealer/hand_pattern.h"

namespace zarvo::dealer {

/// "Paste Deal Record": reads clipboard text into the pattern (which is emptied first) in one
/// of three forms: a PBN deal text, a diagram with suit symbols (hands North, West, East,
/// South, each from its spade symbol), or a diagram laid out in lines as on a results page.
/// Returns the messages to show, in order; the placing refusals are not among them.
std::vector<std::string> PasteDealRecord(HandPattern& pattern, std::string_view clipboard);

}  // namespace zarvo::dealer

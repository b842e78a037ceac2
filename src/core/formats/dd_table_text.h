#pragma once

// The stored text of a double-dummy table: 20 characters, the declarers North, East, South,
// West one after the other, each with five trick counts for clubs, diamonds, hearts, spades
// and no-trump, written 0..9 then A..D for 10..13. A count that is not known is written "-".

#include <string>
#include <string_view>

#include "model/cards.h"

namespace zarvo::formats {

/// Tricks per declarer and strain; -1 where unknown.
using DDTableArray = model::THandTrumpArray;

/// The 20-character text of a table; "-" for every count outside 0..13.
std::string DDTableText(const DDTableArray& table);

/// Reads a 20-character table text. Every count that cannot be read (and all of them when the
/// text is not 20 characters long) becomes -1; true only when all 20 were read.
bool ReadDDTableText(std::string_view text, DDTableArray& table);

}  // namespace zarvo::formats

#pragma once

#include <string>
#include <vector>

#include "files/deal_record.h"
#include "model/cards.h"
#include "model/notation.h"

namespace zarvo::dealer {

/// The plain-text hand record of a deal for the clipboard, lines ending in CR LF: title,
/// board, dealer and vulnerability, the four hands as a diagram, the auction from the seat
/// after `bottom`, and the notes. `notes` are the session's notes ("nn=text"). Widths count
/// characters, so suit symbols (three bytes each) line up.
std::string HandRecord(const files::TFillRecord& record, const std::vector<std::string>& notes,
                       model::handtype bottom,
                       const model::Notation& notation = model::EnglishNotation());

/// The text padded with blanks to `width` characters (UTF-8 sequences count as one).
std::string PadRight(const std::string& text, size_t width);
std::string PadLeft(const std::string& text, size_t width);

}  // namespace zarvo::dealer

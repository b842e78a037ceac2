#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/deal_sink.h"
#include "formats/message_words.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::formats {

/// One command of LIN text with its value; the command is lower-cased.
struct LinPair {
  std::string command;
  std::string value;
};

/// Cuts LIN text (the file's lines joined without separators) into command/value pairs.
/// A stray "|" where a command should stand is skipped, and a last value without its
/// closing "|" is kept, so that the pairs do not slip out of step on sloppy files.
std::vector<LinPair> SplitLinPairs(std::string_view text);

/// A deal of "md": the dealer and the four hands.
struct LinDeal {
  model::handtype dealer = model::South;
  model::THandSuitArray hands{};
};

/// Reads an "md" value longer than 49 characters (shorter ones give nothing): the dealer
/// digit, then the hands South, West, North, East separated by commas (a missing East is what
/// the other three do not hold), or the packed form without commas.
std::optional<LinDeal> ReadMd(std::string_view raw);

/// The recorded play laid out in the columns of the seats from the opening leader, trick by
/// trick, each trick's winner leading the next.
struct PlayLayout {
  std::vector<std::string> cells;  ///< four per trick begun; "- " where no card
  int declarerTricks = 0;          ///< complete tricks won by declarer's side
  int cards = 0;
};

/// Lays out cards ("S2", "HA": suit letter and rank character, upper case) played from
/// openingLeader on; at most 52 are taken.
PlayLayout LayOutPlay(const std::vector<std::string>& cards, model::handtype openingLeader,
                      model::tTrump trump, model::handtype declarer);

/// A player name containing "SITOUT" (any case) becomes "Robot".
std::string RobotForSitout(std::string_view name);

/// The date a file name holds (2024-03-17, 2024.03.17, 2024_03_17 or 20240317) as
/// "yyyy.mm.dd"; nothing when the name holds no plausible date.
std::optional<std::string> DateFromFileName(std::string_view fileName);

/// The date of the games of a LIN file: from its name, else its modification date,
/// "yyyy.mm.dd"; empty when neither is known.
std::string LinFileDate(const std::string& path);

/// What the reader needs to know besides the text.
struct LinSource {
  std::string fileName;  ///< for messages
  std::string date;      ///< "yyyy.mm.dd" of the games, used when the round holds no date
  std::string fixedPlayer;
  int lastId = 0;  ///< the target's highest ID; the first board gets lastId + 1
  /// Shows a message to the user as it is met, each distinct text once per read; unset when
  /// the caller lists the messages itself (zarvo-cli).
  std::function<void(const std::string&)> showMessage;
  /// The language of the messages (English when unset).
  MessageWords words;
};

/// Reads LIN text (lines already joined) into the sink. Problems are shown through
/// source.showMessage as they are met and all are listed in the result.
ReadResult ReadLin(std::string_view text, const LinSource& source, DealSink& target);

/// The lines of LIN text joined without separators: line breaks mean nothing in LIN.
std::string JoinLinLines(std::string text);

/// The text of a LIN file as UTF-8 (Windows-1252 converted when the bytes are not valid
/// UTF-8), its lines joined without separators; nothing when the file cannot be read.
std::optional<std::string> LoadLinText(const std::string& path);

}  // namespace zarvo::formats

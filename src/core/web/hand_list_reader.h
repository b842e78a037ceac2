#pragma once

// The online bridge service's hand list "BBO.ddb": an HTML page read line by line, one table
// cell a line, into deals delivered to a formats::DealSink.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/deal_sink.h"

namespace zarvo::web {

/// The lines of a hand list: every tab removed, then split at line breaks.
std::vector<std::string> HandListLines(std::string_view text);

/// The header: the first line holding "Hands played by"; the user name starts ten characters
/// after the "u" of its first "username" and runs to the next "<".
struct HandListHeader {
  std::size_t line = 0;
  std::string user;  ///< as written (not yet upper-cased)
};
/// Nothing when there is no header line or it has no "username".
std::optional<HandListHeader> FindHandListHeader(const std::vector<std::string>& lines);

/// One line read as a table cell: the text of its first class="..." and the text after the
/// next ">" up to the first "</td>".
struct HandListCell {
  std::string cls;
  std::string value;
};
HandListCell ReadHandListCell(std::string_view line);

/// A result cell with its suit entities turned into letters: "P" for a pass-out (shorter than
/// three characters or starting with "P"); "4<span ...>&hearts;</span>E-1" gives "4HE-1".
std::string GetBBOResult(std::string_view value);

/// The contract, declarer and result a result cell gives ("Pass", "?", "0" for a pass-out).
struct CellResult {
  std::string contract;  ///< "4HX", "3N", "Pass"
  std::string declarer;  ///< "N", "E", "S", "W" or "?"
  int tricks = 0;
};
CellResult ReadResultCell(std::string_view value);

/// The deal text of a "movie" cell's LIN: the calls, play and claim are read with the rules of
/// the hand list (an "an" after an alerted call makes a numbered note; an unknown tag is
/// reported and reading resynchronises on the next known tag).
class MovieReader {
 public:
  using Report = std::function<void(const std::string&)>;
  MovieReader(formats::DealSink& sink, Report report) : m_sink(sink), m_report(std::move(report)) {}

  /// A new deal: notes, calls, play and the result of the result cell are forgotten.
  void StartDeal();
  /// The tricks of the deal's result cell, used for its score.
  void SetCellTricks(int tricks) { m_cellTricks = tricks; }
  /// Reads one movie cell's value for deal id.
  void Read(int id, std::string_view cellValue);

 private:
  void Set(const std::string& tag, const std::string& value);
  void ReadVg(std::string_view value);
  void ReadNames(std::string_view value);
  void ReadDeal(std::string_view value);
  void ReadVulnerability(std::string_view value);
  /// The call of the pair at i; next moves past an "an" pair that explains it.
  void ReadCall(const std::vector<std::string>& items, std::size_t i, std::size_t& next);
  void Finish();

  formats::DealSink& m_sink;
  Report m_report;
  int m_id = 0;
  int m_noteCounter = 0;
  int m_movieNotes = 0;
  bool m_noteFlag = false;
  int m_dealer = -1;
  int m_vul = 0;
  std::vector<std::string> m_calls;
  std::vector<std::string> m_play;
  int m_claim = -1;
  std::optional<int> m_cellTricks;
};

/// What reading a hand list gave.
struct HandListRead {
  bool header = false;    ///< a header with a user name was found
  bool complete = false;  ///< read to the totals row that ends the list
  std::string user;       ///< upper case
  int deals = 0;
  std::vector<std::string> messages;  ///< every problem, in order
};

/// Reads the lines of a hand list into the sink, deal IDs 1, 2, 3, ... Each problem is also
/// handed to `report` as it is met (when set). Dates are delivered as "yyyy.mm.dd".
HandListRead ReadHandList(const std::vector<std::string>& lines, formats::DealSink& sink,
                          const MovieReader::Report& report = {});

/// The tournament of a "tourneyName" cell: its name and the team link it announces ("" or a
/// path and query, or "|" + an address without ".com").
struct Tourney {
  std::string name;
  std::string teamLink;
};
Tourney GetTourney(std::string_view value);

}  // namespace zarvo::web

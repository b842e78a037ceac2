#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/deal_sink.h"
#include "formats/message_words.h"

namespace zarvo::formats {

/// The lines of a PBN file as the reader walks them: it knows the number each line had in
/// the file (for the messages) and what stood next to the current line, and nothing about
/// deals. Lines of a web page that only wrap the PBN text ("<pre>", "</pre>") are left out.
class PbnLineStream {
 public:
  explicit PbnLineStream(std::vector<std::string> lines);

  bool AtEnd() const { return m_next >= m_end; }
  /// Moves to the next line and returns it.
  const std::string& Next();
  /// 1-based number in the file of the line Next returned last.
  int LineNumber() const { return static_cast<int>(m_current) + 1; }
  /// The line read before the current one ("" at the start).
  std::string_view Previous() const;
  /// The line with the 1-based number (as LineNumber gives it).
  std::string_view Line(int number) const { return m_lines[static_cast<std::size_t>(number) - 1]; }

 private:
  std::vector<std::string> m_lines;
  std::size_t m_next = 0;
  std::size_t m_end = 0;
  std::size_t m_current = 0;
  bool m_started = false;
};

/// Kind of a tag: 0 a plain tag, else the section it opens (3 Auction, 4 Play,
/// 5 OptimumPlayTable, 6 OptimumResultTable, 7 PlayTimeTable, 8 ScoreTable, 9 TotalScoreTable,
/// 10 any other name ending in "Table"), without regard to case.
int TagKind(std::string_view name);

/// Turns PBN lines into deals: tags, sections (auction, play, tables), notes, NAGs and the
/// comments kept under "_" + the tag they follow. One reader reads one file.
///
/// Shaped like a state machine over lines because PBN is line-oriented but its comments,
/// sections and continued tag values span lines; the current mode says how a line is read.
class PbnReader {
 public:
  PbnReader(DealSink& target, std::string fileName, int firstId);

  /// The language of the messages (English when never set).
  void SetWords(MessageWords words) { m_words = std::move(words); }

  /// Reads every line; afterwards Result() holds the counts and messages.
  void Read(std::vector<std::string> lines);
  const ReadResult& Result() const { return m_result; }

  /// Modes of the line reader. The section modes equal TagKind of their tag.
  enum Mode : int {
    kTags = 0,
    kBraceComment = 1,
    kContinuedTag = 2,
    kAuction = 3,
    kPlay = 4,
    kOptimumPlayTable = 5,
    kOptimumResultTable = 6,
    kPlayTimeTable = 7,
    kScoreTable = 8,
    kTotalScoreTable = 9,
    kOtherTable = 10,
  };

 private:
  struct Remembered {
    std::string name;
    std::string value;
    bool inherit = false;
  };

  void ReadLine(const std::string& line);
  void ReadText(std::string_view text, std::size_t pos);
  std::size_t ReadBraceCommentEnd(std::string_view text, std::size_t pos);
  std::size_t ReadTag(std::string_view text, std::size_t pos, bool final);
  void FinishContinuedTag();
  void ProcessTag(std::string name, std::string value);
  void OpenSection(int kind, const std::string& key, const std::string& value);
  void CloseSection();
  int SectionKind() const;
  void SetSectionKind(int kind);

  std::string CutComments(std::string_view text);
  void ReadAuctionLine(std::string_view text);
  void ReadPlayLine(std::string_view text);
  void ReadTableLine(std::string_view text);
  void CloseAuction();
  void ClosePlay();
  void CloseOptimumResultTable();
  std::string AnnotateCall(const std::string& call);

  void Store(const std::string& key, const std::string& value);
  void TakeOverBoardTags();
  void StoreComments();
  void EndDeal(bool atEnd);
  void Error(const std::string& text);
  /// Reports a deal beyond one of the limits of deal_limits.h, once per deal and limit.
  void BeyondLimit(std::size_t limit, std::string_view what);
  /// Adds a comment line unless the deal's comments are already at their limit.
  void AddComment(std::string_view text);
  void OpenLongComment(std::string_view start);
  /// Joins an annotation token to a call or card within the annotation limit.
  void Annotate(std::string& entry, std::string_view token);

  const Remembered* FindRemembered(std::string_view name) const;
  void Remember(const std::string& name, const std::string& value, bool inherit);

  DealSink& m_target;
  std::string m_fileName;
  MessageWords m_words;
  ReadResult m_result;
  PbnLineStream m_stream{{}};

  int m_id;
  std::string m_tagName = "HEADER";
  int m_mode = kTags;
  int m_modeBeforeComment = kTags;
  std::string m_board;
  std::string m_line;
  bool m_inPlay = false;
  std::vector<std::string> m_section;
  /// Line number of every section entry, for the play check's message.
  std::vector<int> m_sectionLines;
  std::size_t m_sectionExpected = 0;
  std::vector<std::string> m_comments;
  std::vector<int> m_nags;
  /// By lower-case name.
  std::map<std::string, Remembered> m_remembered;
  /// The last call of the auction as read, before the annotation rule, so that an
  /// annotation at the start of the next line can still join it.
  std::string m_lastCall;
  int m_cardsPlayed = 0;
  /// Play note number -> the card that refers to it ("SK").
  std::map<std::string, std::string> m_playNoteCards;
  /// The text of a tag whose value goes on over several lines.
  std::string m_continued;
  /// A spanning brace comment has taken in a blank line (see the recovery in ReadLine).
  bool m_commentSawBlank = false;

  /// The tags a game shares with the other tables of its board, as given in this game and
  /// in the game before (see TakeOverBoardTags).
  static constexpr std::array<std::string_view, 7> kBoardTags = {
      "Event", "Site", "Date", "Board", "Dealer", "Vulnerable", "Deal"};
  static constexpr std::size_t kBoardTagBoard = 3;
  static constexpr std::size_t kBoardTagDeal = 6;
  std::array<std::string, 7> m_boardTags;
  std::array<bool, 7> m_boardTagGiven{};
  std::array<std::string, 7> m_previousBoardTags;

  /// Double-dummy tables of the deal in other forms, used when it has no whole
  /// OptimumResultTable.
  bool m_ddTableStored = false;
  std::string m_ddFromDoubleDummyTricks;
  std::string m_ddFromAbility;

  /// What the current deal holds, against the limits of deal_limits.h.
  std::size_t m_notes = 0;
  std::size_t m_commentBytes = 0;
  /// The limits already reported for the current deal.
  std::vector<std::string_view> m_limitsReported;

  bool m_dealStarted = false;
  std::string m_dealText;
  /// Comment lines already stored per key for the current deal: a second comment for the
  /// same key adds to them instead of replacing them.
  std::map<std::string, std::vector<std::string>> m_storedComments;
  int m_lastStoredId = -1;
  std::string m_lastStoredTagName;
  std::map<std::string, std::vector<std::string>> m_lastStoredComments;
};

/// The entries of a PBN section line (or of a stored auction or play): split at blanks,
/// control characters and commas. The pieces point into s.
std::vector<std::string_view> SplitTokens(std::string_view s);

/// The normalised form of a call or contract: upper case, "P..." as "PASS...", "3N" as
/// "3NT", a leading "PASS" written "Pass".
std::string CorrectCall(std::string_view text);

/// The stored 20-character DD text of a "DoubleDummyTricks" value (20 hexadecimal trick
/// counts, declarers North, South, East, West, strains no-trump to clubs); "" when it holds
/// no table (some programs write "*" for every count).
std::string DDTextFromDoubleDummyTricks(std::string_view value);

/// The same for an "Ability" value ("N:63456 E:7A986 S:63456 W:7A986": per seat five
/// hexadecimal counts, no-trump to clubs); "" unless all four seats are given.
std::string DDTextFromAbility(std::string_view value);

}  // namespace zarvo::formats

#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "files/deal_database.h"
#include "host/tr.h"
#include "model/notation.h"

namespace zarvo::files {

/// Every section name the comment rows know, each in brackets. A row is a tag row when it
/// starts with "[", is at least three characters long and its lower-case form occurs anywhere
/// in the lower-case form of this text (so "[event]" and "[Eve" are tag rows too).
inline constexpr std::string_view kCommentTagList =
    "[Header][Alerts][PlayNotes][Event][Site][Date][Board][West][North][East][South][Dealer]"
    "[Vulnerable][Deal][Scoring][Declarer][Contract][Result][Auction][Play][Room][Score]";

/// The tags whose comment lines a deal keeps under "_" + tag, in the order they are shown.
inline constexpr std::array<std::string_view, 19> kCommentTags{
    "Event",  "Site",    "Date",       "Board", "West",    "North",    "East",
    "South",  "Dealer",  "Vulnerable", "Deal",  "Scoring", "Declarer", "Contract",
    "Result", "Auction", "Play",       "Room",  "Score"};

// The messages of saving, exactly as the user sees them.
inline constexpr std::string_view kMsgOnlyCommentTags =
    host::TrNoop("Only comment tags can start with \"[\"");
inline constexpr std::string_view kMsgNoValidTags = host::TrNoop("No valid tags - see Users Guide");
inline constexpr std::string_view kMsgAlertFormat =
    host::TrNoop("Alerts must start with number within parentheses; e.g. (2) My alert");
inline constexpr std::string_view kMsgPlayNoteFormat =
    host::TrNoop("PlayNotes must start with a card, formatted like: !S3 followed by your comment");
inline constexpr std::string_view kMsgInvalidCard = host::TrNoop("Invalid card format");
inline constexpr std::string_view kMsgTopComments =
    host::TrNoop("Error: the top comments need a valid [Tag]");
inline constexpr std::string_view kMsgCssNotFound = host::TrNoop("This CSS file not found\r\n");

/// The style of the HTML view when the deal names no usable style file.
inline constexpr std::string_view kDefaultCommentStyle =
    "<style>p   {margin-top:0; margin-bottom: 0;}body {font: \"Consolas\" 10pt;background-color "
    ": \"ltgray\"}p.header {font-weight : bold; color : navy;</style>";

/// Whether a row of the comment list names a section (see kCommentTagList).
bool IsTagRow(std::string_view row);

/// Suit escapes of the comment rows: "\C", "\D", "\H", "\S" (capitals) become the suit
/// symbols; a "\" that ends the text is dropped; any other "\" and the character after it
/// are kept as they stand.
std::string ConvertSym(std::string_view text);

/// Suit escapes of the HTML commentary: "\C", "\D", "\H", "\S", "\N" (or "\NT"), and the
/// lower-case suit letters, become the suit symbol (the no-trump word for "\N") wrapped in
/// coloured font tags. Scanning stops at the first "\" that is not followed by an escape
/// letter; the rest of the text is kept unchanged.
std::string SuitCode(std::string_view text,
                     const model::Notation& notation = model::EnglishNotation());

/// The texts a deal carries besides its tags (alerts, play notes, tag comments, header
/// comments, HTML commentary), as the rows of the comment window, and the writing back of
/// edited rows. This is the window's state without the window: the Qt form shows Rows and
/// Html() and forwards its edits and menu commands here.
///
/// The rows always belong to the deal (and database file) last loaded. User-interface thread
/// only.
class TComments {
 public:
  explicit TComments(app::AppState& app);

  /// The rows of the window, one text each; the window edits them in place.
  std::vector<std::string> Rows;

  /// What a save did (SaveIfChanged).
  enum class SaveResult {
    Unchanged,  ///< the rows were not changed: nothing was written
    Saved,      ///< written; every row was accepted (the window may be hidden)
    Invalid,    ///< a message was shown; the window stays visible with its rows
  };

  /// Loads the rows and the HTML commentary of deal id from db (LoadComments): header rows
  /// (option ShowHeader, first deal of the file only), "[Alerts]" with the sorted "(n) text"
  /// rows, "[PlayNotes]" with "!card text" rows, and the tag comments when the deal has no
  /// HTML commentary. Takes the snapshot the changes are measured against.
  void LoadComments(TBDB& db, const std::string& id);

  /// The ID of the deal the rows were loaded for (empty before the first load).
  const std::string& ID() const { return m_id; }
  /// The database file the rows were loaded from.
  const std::string& DatabasePath() const { return m_dbPath; }

  /// The deal has an HTML commentary (a non-empty "_Zarvo" value).
  bool HasHtml() const { return m_hasHtml; }
  const std::string& HtmlHead() const { return m_htmlHead; }
  const std::string& HtmlBody() const { return m_htmlBody; }
  /// What the HTML view is loaded with: head and body; empty without commentary.
  std::string Html() const { return m_htmlBody.empty() ? std::string() : m_htmlHead + m_htmlBody; }
  /// The window caption a deal with HTML commentary asks for: "Comments - " + Event, the
  /// first word in the current language.
  std::string HtmlCaption(std::string_view commentsWord = "Comments") const {
    return std::string(commentsWord) + " - " + m_event;
  }

  /// The window is worth showing for this deal: more than the four fixed rows, or HTML.
  bool HasSomethingToShow() const { return Rows.size() > 4 || !m_htmlBody.empty(); }
  /// Whether the viewer shows the window after a load: option ShowComments and something
  /// to show.
  bool ShouldShow() const;

  /// The rows differ from the snapshot (any insert, delete or move counts as a change).
  bool Changed() const;

  // Row commands; `current` is the selected row (-1 for none). Each returns the row to
  // select afterwards and marks the rows as changed.
  /// On the last row (or without rows) appends an empty row; elsewhere inserts below the
  /// current row a row "(" + its index + ")".
  int InsertRow(int current);
  int DeleteRow(int current);
  /// Exchanges the row with the one above; the selection stays on the same row number.
  int RowUp(int current);
  /// Exchanges the row with the one below, appending an empty row first on the last row.
  int RowDown(int current);

  /// Writes the rows back to the deal they were loaded for (SaveMemo) and commits. Returns
  /// the valid flag: false when any message was shown. Rows of a database other than the one
  /// they were loaded from are not written (false, no message).
  bool SaveMemo(TBDB& db);
  /// SaveMemo when the rows have changed; nothing otherwise.
  SaveResult SaveIfChanged(TBDB& db);

  /// Called after every save that reached the database, so the open file reloads its list
  /// of play notes.
  std::function<void()> onPlayNotesSaved;

 private:
  void LoadHtml(TBDB& db);
  void LoadHeaderRows(TBDB& db);
  void LoadAlertRows(TBDB& db);
  void LoadPlayNoteRows(TBDB& db);
  void LoadTagCommentRows(TBDB& db);
  std::string Snapshot() const;
  /// Rows after the tag row of section name ("[" + name + "]" exactly) up to the next tag
  /// row; empty when there is no such section.
  std::vector<std::string> SectionRows(std::string_view name, bool* found = nullptr) const;
  void Report(bool& valid, const std::string& text);

  app::AppState& m_app;
  std::string m_id;
  std::string m_dbPath;
  std::string m_snapshot;
  bool m_hasHtml = false;
  std::string m_htmlHead;
  std::string m_htmlBody;
  /// The deal's Event, for the caption of a deal with HTML commentary.
  std::string m_event;
  /// The database file the missing-style message was last shown for.
  std::string m_cssMessagePath;
};

}  // namespace zarvo::files

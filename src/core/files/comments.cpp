/*
 * Keeps the comments of one deal as a list of text rows grouped under "[Tag]" rows, loads them
 * from the deal's Data entries and writes them back. LoadComments resets the state, builds the
 * HTML head and body from the "_Zarvo" commentary, then fills Rows in a fixed order: header,
 * alerts, play notes, and tag comments only when there is no HTML. It then keeps a comma-text
 * snapshot of the rows. The row editing methods spoil that snapshot so Changed reports the edit.
 * SaveIfChanged calls SaveMemo, which checks the tag rows, rewrites the Note, PlayNote and tag
 * entries, and commits. The free functions turn backslash suit codes into symbols or coloured
 * HTML.
 */
#include "files/comments.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "formats/comma_text.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "model/bids.h"
#include "model/cards.h"

namespace zarvo::files {

namespace fs = std::filesystem;

namespace {

using model::IsSpaceOrControl;
using model::LowerAscii;
using model::Trim;

constexpr std::string_view kCrLf = "\r\n";

void ReplaceAllNoCase(std::string& text, std::string_view what, std::string_view with) {
  // Matches are found in a lower-case copy, and each replacement is made in both strings, so
  // positions stay in step even when `with` differs in length from `what`. The search goes on
  // after the inserted text.
  const std::string lowerWhat = LowerAscii(what);
  std::string lowerText = LowerAscii(text);
  size_t pos = 0;
  while ((pos = lowerText.find(lowerWhat, pos)) != std::string::npos) {
    text.replace(pos, what.size(), with);
    lowerText.replace(pos, what.size(), LowerAscii(with));
    pos += with.size();
  }
}

/// A Data value with "?" (the stored form of nothing) read as empty.
std::string DataText(TBDB& db, const std::string& id, const std::string& key) {
  std::string value = db.FetchData(id, key, "");
  return value == "?" ? std::string() : value;
}

bool SameID(std::string_view a, std::string_view b) {
  long long x = 0;
  long long y = 0;
  auto [pa, ea] = std::from_chars(a.data(), a.data() + a.size(), x);
  auto [pb, eb] = std::from_chars(b.data(), b.data() + b.size(), y);
  // Both texts must be whole numbers to be compared by value, so "07" matches "7". Otherwise the
  // texts must be equal.
  if (ea == std::errc() && eb == std::errc() && pa == a.data() + a.size() &&
      pb == b.data() + b.size()) {
    return x == y;
  }
  return a == b;
}

/// A style file name may only name a file beside the database: no folder part, no parent
/// reference, no absolute path.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Any slash, backslash or drive colon rejects the name, and the last check refuses anything that
  // is more than a bare file name.
  if (name.find_first_of("/\\:") != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  return fs::path(std::string(name)).filename() == fs::path(std::string(name));
}

/// The lines of a file joined without separators; nothing when it cannot be read.
bool ReadJoinedLines(const fs::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.clear();
  char c;
  while (in.get(c)) {
    // Line breaks are dropped, so the lines of the style file are joined with nothing between
    // them.
    if (c != '\r' && c != '\n') out += c;
  }
  return true;
}

/// Splits at CR LF (and at a lone CR or LF, as stored text from other writers has them); a
/// closing line break opens no further line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "" and "b".
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  size_t pos = 0;
  while ((pos = text.find(what, pos)) != std::string::npos) {
    text.replace(pos, what.size(), with);
    // The search goes on after the inserted text, so a `with` that contains `what` cannot loop.
    pos += with.size();
  }
  return text;
}

/// Hearts and diamonds that "!H" and "!D" escapes left as bare symbols are coloured like the
/// ones SuitCode writes, so that every symbol of the page is drawn in its suit's colour.
std::string ColourBareRedSymbols(const std::string& html) {
  constexpr std::string_view kRed = "<Font face=Arial color=Red>";
  std::string out;
  size_t pos = 0;
  while (pos < html.size()) {
    const size_t heart = html.find("\u2665", pos);
    const size_t diamond = html.find("\u2666", pos);
    // The earlier of the two symbols is handled first; npos from both ends the loop.
    const size_t at = std::min(heart, diamond);
    if (at == std::string::npos) break;
    out.append(html, pos, at - pos);
    const bool wrapped =
        out.size() >= kRed.size() && std::string_view(out).substr(out.size() - kRed.size()) == kRed;
    if (wrapped) {
      out.append(html, at, 3);
    } else {
      out += std::string(kRed) + html.substr(at, 3) + "</font>";
    }
    pos = at + 3;
  }
  out.append(html, pos);
  return out;
}

}  // namespace

bool IsTagRow(std::string_view row) {
  if (row.size() < 3 || row[0] != '[') return false;
  // The row, lower-cased, must appear within the lower-cased tag list, so "[alerts]" and
  // "[Alerts]" both count as tag rows.
  static const std::string kLowerTags = LowerAscii(kCommentTagList);
  return kLowerTags.find(LowerAscii(row)) != std::string::npos;
}

std::string ConvertSym(std::string_view text) {
  std::string out;
  size_t pos = 0;
  for (size_t slash = text.find('\\'); slash != std::string_view::npos;
       slash = text.find('\\', pos)) {
    out.append(text.substr(pos, slash - pos));
    if (slash + 1 >= text.size()) return out;  // a closing "\" is dropped
    const char letter = text[slash + 1];
    const size_t suit = std::string_view("CDHS").find(letter);
    if (suit != std::string_view::npos) {
      // Only the upper-case letters C, D, H and S are converted: "1\S" becomes "1" followed by the
      // spade symbol. Any other pair, such as "\x", is copied as it stands.
      out += model::SuitSymbol(static_cast<model::tTrump>(suit));
    } else {
      out += text.substr(slash, 2);
    }
    pos = slash + 2;
  }
  out.append(text.substr(pos));
  return out;
}

std::string SuitCode(std::string_view text, const model::Notation& notation) {
  std::string out;
  std::string_view rest = text;
  for (size_t slash = rest.find('\\'); slash != std::string_view::npos; slash = rest.find('\\')) {
    if (slash + 1 >= rest.size()) break;
    const char letter = rest[slash + 1];
    // Upper-case C, D, H, S and N and lower-case c, d, h, s are accepted, and the index is the
    // strain. An unknown letter, or a "\" at the end, stops the conversion, and the rest is copied
    // unchanged.
    size_t strain = std::string_view("CDHSN").find(letter);
    if (strain == std::string_view::npos) strain = std::string_view("cdhs").find(letter);
    if (strain == std::string_view::npos) break;
    const std::string symbol = model::SuitSymbol(static_cast<model::tTrump>(strain), notation);
    out.append(rest.substr(0, slash));
    size_t skip = 2;
    switch (strain) {
      case model::Diamonds:
      case model::Hearts:
        out += "<Font face=Arial color=Red>" + symbol + "</font>";
        break;
      case model::NoTrump:
        out += "<span style=\"vertical-align:sup;\"><Font face=Arial color=navy size=\"-2\">" +
               symbol + "</font></span>";
        // "\NT" is the usual form; a bare "\N" keeps the character after it.
        if (slash + 2 < rest.size() && (rest[slash + 2] == 'T' || rest[slash + 2] == 't')) {
          skip = 3;
        }
        break;
      default:
        out += "<Font face=Arial color=Black>" + symbol + "</font>";
        break;
    }
    // `rest` moves past the escape: two characters, or three for "\NT".
    rest = rest.substr(slash + skip);
  }
  out.append(rest);
  return out;
}

TComments::TComments(app::AppState& app) : m_app(app) {}

bool TComments::ShouldShow() const {
  return m_app.options.Options().ShowComments && HasSomethingToShow();
}

std::string TComments::Snapshot() const {
  return formats::ToCommaText(Rows);
}

bool TComments::Changed() const {
  return Snapshot() != m_snapshot;
}

void TComments::LoadComments(TBDB& db, const std::string& id) {
  m_htmlBody.clear();
  m_htmlHead.clear();
  m_event.clear();
  // The deal id and database path are kept so that a later save writes only to this deal in this
  // file.
  m_id = id;
  m_dbPath = db.SQLPath;
  LoadHtml(db);
  Rows.clear();
  LoadHeaderRows(db);
  LoadAlertRows(db);
  LoadPlayNoteRows(db);
  // Tag comment rows exist only for deals without HTML commentary, which matches step 4 of
  // SaveMemo.
  if (!m_hasHtml) LoadTagCommentRows(db);
  m_snapshot = Snapshot();
}

void TComments::LoadHtml(TBDB& db) {
  const std::string commentary = DataText(db, m_id, "_Zarvo");
  m_hasHtml = !commentary.empty();
  if (!m_hasHtml) return;

  std::string style;
  const std::string css = DataText(db, m_id, "CSS");
  // "comment" names no file; like a missing file it leaves the default style.
  if (!css.empty() && LowerAscii(css) != "comment") {
    const fs::path folder = fs::path(db.SQLPath).parent_path();
    bool read = false;
    if (IsPlainFileName(css)) {
      const fs::path file = folder / css;
      std::error_code ec;
      if (fs::is_regular_file(file, ec)) read = ReadJoinedLines(file, style);
    }
    if (!read) {
      style.clear();
      // The message about a missing style file appears once per database path, so moving through
      // the deals of one file does not repeat it.
      if (m_cssMessagePath != db.SQLPath) {
        m_cssMessagePath = db.SQLPath;
        m_app.host.ShowMessage(host::Tr(kMsgCssNotFound) + db.SQLPath);
      }
    }
  }

  m_event = db.FetchGameStr(m_id, "Event", "");

  if (!style.empty()) {
    style = ReplaceAll(style, "\t", " ");
    ReplaceAllNoCase(style, "FONT:", "FONT-FACE:");
    // A style file normally holds bare rules; the view needs them inside a style element.
    if (LowerAscii(style).find("<style") == std::string::npos)
      style = "<style>" + style + "</style>";
  } else {
    style = std::string(kDefaultCommentStyle);
  }
  m_htmlHead = "<HMTL><head>" + style + "</head><body>";

  // The first and the last line of the commentary are its frame and are not shown.
  const std::vector<std::string> lines = SplitLines(model::ConvertSuitSyms(commentary));
  m_htmlBody = "<p>";
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    m_htmlBody += ColourBareRedSymbols(SuitCode(lines[i], m_app.notation));
  }
  m_htmlBody += "</p><br />";
  m_htmlBody += "</body></HTML>";
}

void TComments::LoadHeaderRows(TBDB& db) {
  if (!m_app.options.Options().ShowHeader) return;
  Statement first = db.Db().Prepare("SELECT MIN(ID) FROM Game");
  // Header rows are added only for the deal whose id equals the lowest ID in Game.
  if (!first.Step() || first.IsNull(0) || !SameID(first.Text(0), m_id)) return;
  const std::string header = DataText(db, m_id, "_Header");
  if (header.empty()) return;
  bool any = false;
  for (const std::string& line : formats::FromCommaText(header)) {
    // Lines starting with '%' are skipped only until the first other line. "[Header]" and the
    // closing blank row are added only when at least one line is kept.
    if (!any && !line.empty() && line[0] == '%') continue;
    if (!any) Rows.push_back("[Header]");
    any = true;
    Rows.push_back(line);
  }
  if (any) Rows.push_back(" ");
}

void TComments::LoadAlertRows(TBDB& db) {
  Rows.push_back("[Alerts]");
  std::vector<std::string> entries;
  Statement st = db.Db().Prepare("SELECT Key, Value FROM Data WHERE ID=? AND Key LIKE 'Note%'");
  st.BindID(1, m_id);
  while (st.Step()) {
    // The "Note" prefix and one leading zero are dropped: "Note03" gives "3", which is then padded
    // to " 3".
    std::string n = st.Text(0).substr(std::min<size_t>(4, st.Text(0).size()));
    if (!n.empty() && n[0] == '0') n.erase(0, 1);
    if (n.size() < 2) n = " " + n;  // so that (2) sorts before (10)
    std::string text = st.Text(1);
    const size_t colon = text.find(':');
    // A number prefix such as "3:", with its colon among the first three characters, is removed
    // from the explanation.
    if (colon != std::string::npos && colon < 3) text.erase(0, colon + 1);
    text = ConvertSym(text);
    // An explanation that repeats its own number, "(3) Stayman", loses it.
    if (!text.empty() && text[0] == '(') {
      const size_t close = text.find(')');
      if (close != std::string::npos && close >= 2) text.erase(0, close + 1);
    }
    entries.push_back("(" + n + ") " + text);
  }
  // A blank sorts before a digit, so "( 2)" comes before "(10)". The stable sort keeps equal
  // entries in the order of the query. The padding blank is removed after sorting.
  std::stable_sort(entries.begin(), entries.end());
  for (std::string& entry : entries) {
    if (entry.rfind("( ", 0) == 0) entry.erase(1, 1);
    Rows.push_back(std::move(entry));
  }
  Rows.push_back(" ");
}

void TComments::LoadPlayNoteRows(TBDB& db) {
  Rows.push_back("[PlayNotes]");
  Statement st = db.Db().Prepare(
      "SELECT Key, Value FROM Data WHERE ID=? AND Key LIKE 'PlayNote%' ORDER BY Key ASC");
  st.BindID(1, m_id);
  while (st.Step()) {
    const std::string key = st.Text(0);
    // The row is "!" plus the key without "PlayNote": "PlayNoteS3" gives "!S3 text", the form
    // SaveMemo reads back.
    Rows.push_back(ConvertSym("!" + key.substr(std::min<size_t>(8, key.size()))) + " " +
                   st.Text(1));
  }
  Rows.push_back(" ");
}

void TComments::LoadTagCommentRows(TBDB& db) {
  for (std::string_view tag : kCommentTags) {
    const std::string value = DataText(db, m_id, "_" + std::string(tag));
    if (value.empty()) continue;
    Rows.push_back("[" + std::string(tag) + "]");
    for (const std::string& line : formats::FromCommaText(value)) Rows.push_back(ConvertSym(line));
  }
}

std::vector<std::string> TComments::SectionRows(std::string_view name, bool* found) const {
  const std::string tagRow = "[" + std::string(name) + "]";
  std::vector<std::string> rows;
  auto it = std::find(Rows.begin(), Rows.end(), tagRow);
  // `found` is optional; a section that is present but empty returns no rows with *found set to
  // true.
  if (found) *found = it != Rows.end();
  if (it == Rows.end()) return rows;
  // A section runs up to the next tag row or to the end of the rows.
  for (++it; it != Rows.end() && !IsTagRow(*it); ++it) rows.push_back(*it);
  return rows;
}

void TComments::Report(bool& valid, const std::string& text) {
  valid = false;
  m_app.host.ShowMessage(text);
}

int TComments::InsertRow(int current) {
  const int count = static_cast<int>(Rows.size());
  // Every edit method sets the snapshot to "xx", so Changed reports the edit and SaveIfChanged
  // saves it.
  m_snapshot = "xx";
  // With no current row, or when the current row is the last or a later one, an empty row is
  // appended. Otherwise a row "(n)" is inserted after the current row, n being its new index:
  // current 2 gives row 3 holding "(3)".
  if (current < 0 || current >= count - 1) {
    Rows.emplace_back();
    return count;
  }
  const int index = current + 1;
  Rows.insert(Rows.begin() + index, "(" + std::to_string(index) + ")");
  return index;
}

int TComments::DeleteRow(int current) {
  m_snapshot = "xx";
  const int count = static_cast<int>(Rows.size());
  // An index out of range deletes nothing. The return value is the row to select: `current`, or
  // the new last row when the last row was deleted (deleting row 4 of 5 returns 3).
  if (current < 0 || current >= count) return std::min(current, count - 1);
  Rows.erase(Rows.begin() + current);
  return std::min(current, count - 2);
}

int TComments::RowUp(int current) {
  m_snapshot = "xx";
  if (current > 0 && current < static_cast<int>(Rows.size())) {
    std::swap(Rows[current], Rows[current - 1]);
  }
  return current;
}

int TComments::RowDown(int current) {
  m_snapshot = "xx";
  if (current < 0 || current >= static_cast<int>(Rows.size())) return current;
  // Moving the last row down first appends an empty row for it to swap with.
  if (current == static_cast<int>(Rows.size()) - 1) Rows.emplace_back();
  std::swap(Rows[current], Rows[current + 1]);
  return current;
}

TComments::SaveResult TComments::SaveIfChanged(TBDB& db) {
  // Nothing is written when the rows are unchanged, when no deal was loaded, or when `db` is not
  // the file the rows came from.
  if (!Changed() || m_id.empty() || db.SQLPath != m_dbPath) return SaveResult::Unchanged;
  return SaveMemo(db) ? SaveResult::Saved : SaveResult::Invalid;
}

bool TComments::SaveMemo(TBDB& db) {
  if (m_id.empty() || db.SQLPath != m_dbPath || !db.IsOpen()) return false;
  bool valid = true;

  // 1. Every row that opens with "[" must name a section; otherwise nothing is written.
  for (const std::string& row : Rows) {
    if (!row.empty() && row[0] == '[' && !IsTagRow(row)) {
      // Every bad tag row is reported before saving stops, and nothing is written.
      Report(valid, host::Tr(kMsgOnlyCommentTags) + std::string(kCrLf) + row);
    }
  }
  if (!valid) {
    m_app.host.ShowMessage(host::Tr(kMsgNoValidTags));
    return false;
  }

  // Rows above the first section would be lost without a word.
  for (const std::string& row : Rows) {
    if (IsTagRow(row)) break;
    if (!Trim(row).empty()) {
      // This is only a warning: saving goes on, but the result will be false.
      Report(valid, host::Tr(kMsgTopComments));
      break;
    }
  }

  // 2. Alerts: "(n) text" rows become Note<n>.
  Statement deleteNotes = db.Db().Prepare("DELETE FROM Data WHERE ID=? AND Key LIKE 'Note%'");
  // All Note entries of the deal are deleted first, so alerts removed from the rows disappear from
  // the file.
  deleteNotes.BindID(1, m_id).Run();
  for (const std::string& raw : SectionRows("Alerts")) {
    const std::string row = Trim(raw);
    if (row.empty()) continue;
    const size_t close = row.find(')');
    if (close == std::string::npos) {
      Report(valid, host::Tr(kMsgAlertFormat));
      continue;
    }
    // The text between the first character and ")" is the number: "(12) Stayman" becomes Note12
    // with the value "Stayman".
    const std::string number = close >= 1 ? row.substr(1, close - 1) : std::string();
    db.SetData(m_id, "Note" + number, Trim(std::string_view(row).substr(close + 1)));
  }

  // 3. Play notes: "!S3 text" rows become PlayNoteS3.
  Statement deletePlayNotes =
      db.Db().Prepare("DELETE FROM Data WHERE ID=? AND Key LIKE 'PlayNote%'");
  deletePlayNotes.BindID(1, m_id).Run();
  for (const std::string& raw : SectionRows("PlayNotes")) {
    const std::string row = Trim(raw);
    if (row.empty()) continue;
    // A play note row needs "!", two card characters and at least one more character.
    if (row.size() < 4 || row[0] != '!') {
      Report(valid, host::Tr(kMsgPlayNoteFormat) + std::string(kCrLf) + row);
      continue;
    }
    const std::string_view rest = std::string_view(row).substr(1);
    const std::string card(rest.substr(0, 2));
    if (model::CardFromStr(card) == 0) {
      Report(valid, host::Tr(kMsgInvalidCard) + std::string(kCrLf) + row);
      continue;
    }
    db.SetData(m_id, "PlayNote" + card, Trim(rest.substr(2)));
  }

  // 4. Tag comments, which the rows hold only for deals without HTML commentary.
  if (!m_hasHtml) {
    // Keys are matched in lower case, so an entry stored in another case is deleted too. Only tags
    // that have rows are written back.
    Statement deleteComment = db.Db().Prepare("DELETE FROM Data WHERE ID=? AND lower(Key)=?");
    for (std::string_view tag : kCommentTags) {
      const std::string key = "_" + std::string(tag);
      deleteComment.BindID(1, m_id).Bind(2, LowerAscii(key)).Run();
      const std::vector<std::string> rows = SectionRows(tag);
      if (!rows.empty()) db.SetData(m_id, key, formats::ToCommaText(rows));
    }
  }

  // 5.
  db.Commit();
  // Also after the last note was deleted, so the file's list does not keep it.
  if (onPlayNotesSaved) onPlayNotesSaved();
  // Once everything was accepted the rows are what the file holds.
  if (valid) m_snapshot = Snapshot();
  // The result is false when any row was reported, even though the accepted rows were written and
  // committed; the snapshot then stays as it was, so the rows still count as changed.
  return valid;
}

}  // namespace zarvo::files

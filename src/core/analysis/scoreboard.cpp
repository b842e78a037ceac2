/*
 * Drives the scoreboard grid of the results window. SetupFromFile reads the file's FixedPlayer
 * into a setup. Scoreboard::Load applies the ListQuery to the session and runs its grid statement
 * with the filter values bound in order. Each row becomes display cells: names placed under their
 * seats, verdict labels, and bold columns for the built-for player. LoadTotals then runs the IMP
 * and MP totals. A click either toggles Highlights (Ctrl or Shift), opens a deal's link from the
 * Date column, or selects the deal. The highlighted IDs feed deletion, which runs after a backup,
 * and saving to a new file; WriteListCSV writes the grid titles and rows.
 */
#include "analysis/scoreboard.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "analysis/dd_bidding.h"
#include "app/app_state.h"
#include "files/file_session.h"
#include "host/tr.h"
#include "model/ascii_text.h"
#include "settings/option.h"

namespace zarvo::analysis {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 4> kEnglishSeats = {"North", "East", "South", "West"};
// Grid column of each seat (North, East, South, West).
constexpr std::array<int, 4> kSeatColumn = {gfNorth, gfEast, gfSouth, gfWest};

bool IsNameColumn(int column) {
  return column >= gfNorth && column <= gfWest;
}

// The whole string must parse as a number, after at most one leading '+'. "", "+" and "12a" all
// give nullopt.
std::optional<long long> ToNumber(const std::string& text) {
  long long value = 0;
  const char* begin = text.data();
  if (!text.empty() && text[0] == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || begin == end) return std::nullopt;
  return value;
}

// The seat of "**North**" and the like, -1 for anything else.
int SeatOfFixedText(const std::string& fixed) {
  for (int seat = 0; seat < 4; ++seat) {
    if (model::EqualNoCase(fixed, std::string("**") + kEnglishSeats[seat] + "**")) return seat;
  }
  return -1;
}

// Letters, digits and - _ . ~ are kept; every other byte becomes %XX in upper-case hex, so a space
// becomes "%20".
std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The host of an http or https address, lower case; "" for anything else.
std::string HttpHost(const std::string& url) {
  const std::string lower = model::LowerAscii(url);
  std::string rest;
  if (lower.rfind("http://", 0) == 0) {
    rest = lower.substr(7);
  } else if (lower.rfind("https://", 0) == 0) {
    rest = lower.substr(8);
  } else {
    return "";
  }
  std::string host = rest.substr(0, rest.find_first_of("/?#"));
  host = host.substr(host.find('@') == std::string::npos ? 0 : host.find('@') + 1);
  return host.substr(0, host.find(':'));
}

// Only the first ten characters are read, as year, month and day separated by '.' or '-'. A date
// that does not exist, such as month 13 or day 31 in a thirty-day month, gives nullopt.
std::optional<std::chrono::sys_days> ReadDate(std::string text) {
  if (text.size() < 10) return std::nullopt;
  text = text.substr(0, 10);
  std::replace(text.begin(), text.end(), '-', '.');
  if (text[4] != '.' || text[7] != '.') return std::nullopt;
  const auto y = ToNumber(text.substr(0, 4));
  const auto m = ToNumber(text.substr(5, 2));
  const auto d = ToNumber(text.substr(8, 2));
  if (!y || !m || !d) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*y)),
                                         std::chrono::month(static_cast<unsigned>(*m)),
                                         std::chrono::day(static_cast<unsigned>(*d))};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date);
}

// The names under their seats: from the Player row, which knows the seat of the fixed player
// (FP 1..4 is North..West) and also holds names that only the score tables give; for other
// rows from the Game seat columns, or, when they are empty, the Player row's South, North,
// East, West.
void PlaceNames(const std::vector<std::string>& values, GridCells& cells) {
  // The relative names are ordered clockwise from the bottom seat: bottom, Opp1, partner, Opp2.
  // For FP 4 (West) that puts the bottom player under West, Opp1 under North, the partner under
  // East and Opp2 under South.
  const std::array<std::string, 4> relative = {values[gfBottom], values[gfOpp1], values[gfPartner],
                                               values[gfOpp2]};
  const auto fp = ToNumber(values[gfFP]);
  int bottom = -1;
  if (fp && *fp >= 1 && *fp <= 4) {
    bottom = static_cast<int>(*fp) - 1;
  } else if ((values[gfNorth] + values[gfEast] + values[gfSouth] + values[gfWest]).empty()) {
    bottom = 2;
  }
  // Rows with no FP seat and at least one Game name keep the Game seat columns as read.
  if (bottom < 0) return;
  for (int k = 0; k < 4; ++k) cells[kSeatColumn[(bottom + k) % 4]] = relative[k];
}

}  // namespace

ScoreboardSetup SetupFromFile(files::TBridgeINI& session) {
  ScoreboardSetup setup;
  std::string fixed = session.FetchData("0", "FixedPlayer", "");
  // A "?" counts as no fixed player. "**North**" to "**West**" fix a seat, and empty or "Declarer"
  // choose BottomSeat 5; any other text keeps the setup's default seat and is kept as the player
  // name.
  if (fixed == "?") fixed.clear();
  const int seat = SeatOfFixedText(fixed);
  if (seat >= 0) {
    setup.bottomSeat = seat;
  } else if (fixed.empty() || fixed == "Declarer") {
    setup.bottomSeat = 5;
  }
  setup.fixedPlayer = fixed;
  setup.builtFor = setup.bottomSeat == 5 ? "Declarer" : fixed;
  return setup;
}

// ----- Highlights -----

bool Highlights::Has(const std::string& id) const {
  return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}

// Two IDs that both parse are compared as numbers, so "9" comes before "10"; otherwise they are
// compared as text.
std::vector<std::string> Highlights::IDs() const {
  std::vector<std::string> ids = m_ids;
  std::sort(ids.begin(), ids.end(), [](const std::string& a, const std::string& b) {
    const auto x = ToNumber(a);
    const auto y = ToNumber(b);
    if (x && y) return *x < *y;
    return a < b;
  });
  return ids;
}

// A Ctrl-click toggles the ID and always moves the anchor to it, even when the ID was just
// removed.
void Highlights::CtrlClick(const std::string& id) {
  const auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) {
    m_ids.push_back(id);
  } else {
    m_ids.erase(it);
  }
  m_anchor = id;
}

// With no anchor, a Shift-click sets the anchor and adds the ID. With an anchor, it adds every ID
// between the anchor and the clicked one in grid order, in either direction; if either is not in
// the grid, only the clicked ID is added. The anchor is then cleared.
void Highlights::ShiftClick(const std::string& id, const std::vector<std::string>& gridOrder) {
  if (m_anchor.empty()) {
    m_anchor = id;
    if (!Has(id)) m_ids.push_back(id);
    return;
  }
  auto a = std::find(gridOrder.begin(), gridOrder.end(), m_anchor);
  auto b = std::find(gridOrder.begin(), gridOrder.end(), id);
  if (a != gridOrder.end() && b != gridOrder.end()) {
    if (b < a) std::swap(a, b);
    for (auto it = a; it <= b; ++it) {
      if (!Has(*it)) m_ids.push_back(*it);
    }
  } else if (!Has(id)) {
    m_ids.push_back(id);
  }
  m_anchor.clear();
}

void Highlights::Clear() {
  m_ids.clear();
  m_anchor.clear();
}

// ----- Links -----

std::optional<int> DaysBefore(const std::string& date, const std::string& today) {
  const auto from = ReadDate(date);
  const auto to = ReadDate(today);
  if (!from || !to) return std::nullopt;
  // The result is today minus the date in days; it is negative for a date after today.
  return static_cast<int>((*to - *from).count());
}

std::optional<std::string> LinkTarget(const std::string& link, const std::string& date,
                                      const std::string& today, const std::string& liveHost,
                                      const std::string& serviceUrl) {
  if (link.empty() || link == "?") return std::nullopt;
  const std::string host = HttpHost(link);
  const std::string live = model::LowerAscii(liveHost);
  if (!host.empty() && !live.empty() &&
      (host == live ||
       (host.size() > live.size() &&
        host.compare(host.size() - live.size() - 1, std::string::npos, "." + live) == 0))) {
    return link;
  }
  const std::optional<int> days = DaysBefore(date, today);
  // Any other link goes through the service only when the deal's date reads and lies at most 90
  // days before today.
  if (!days || *days > 90) return std::nullopt;
  return serviceUrl + "myhands/hands.php?traveller=" + PercentEncode(link);
}

// ----- Totals -----

std::string FormatNumber(double value, int decimals, bool thousands) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  // A sum that rounds to nothing has no sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  if (!thousands) return s;
  const size_t sign = s[0] == '-' ? 1 : 0;
  size_t point = s.find('.');
  if (point == std::string::npos) point = s.size();
  // Commas are inserted from the decimal point leftwards, never before the sign. "1234567.50"
  // becomes "1,234,567.50", and "-1234.00" becomes "-1,234.00".
  for (size_t k = point; k > sign + 3; k -= 3) s.insert(k - 3, ",");
  return s;
}

std::vector<TotalsRow> MakeTotals(const std::string& title, int n, double impSum, double impVsPar,
                                  int m, double mpSum, double mpVsPar) {
  std::vector<TotalsRow> rows;
  using host::Tr;
  // The IMP row carries the title; the MP row takes it only when there is no IMP row. MP numbers
  // have no thousands separators. With no deals at all, a single empty row is returned.
  if (n > 0) {
    rows.push_back({title, Tr("IMP Deals"), FormatNumber(n, 0, true), Tr("Total IMPs"),
                    FormatNumber(impSum, 2, true), Tr("Average IMPs"),
                    FormatNumber(impSum / n, 2, true), Tr("IMPs vs. Par"),
                    FormatNumber(impVsPar, 0, true), Tr("Average IMPs vs. Par"),
                    FormatNumber(impVsPar / n, 2, true)});
  }
  if (m > 0) {
    rows.push_back({rows.empty() ? title : "", Tr("MP Deals"), FormatNumber(m, 0, true), "", "",
                    Tr("Average MP %"), FormatNumber(mpSum / m, 2, false), Tr("IMPs vs. Par"),
                    FormatNumber(mpVsPar, 0, false), Tr("Average IMPs vs. Par"),
                    FormatNumber(mpVsPar / m, 2, false)});
  }
  if (rows.empty()) rows.push_back(TotalsRow{});
  return rows;
}

// ----- The list -----

Scoreboard::Scoreboard(app::AppState& app, ListQuery& query, ScoreboardSetup setup)
    : m_app(app), m_query(query), m_setup(std::move(setup)) {}

std::string Scoreboard::FixedPlayerText() const {
  return settings::BottomSeatText(m_setup.bottomSeat, m_setup.fixedPlayer, m_setup.seatNames);
}

GridCells Scoreboard::Titles() const {
  const std::string fp = FixedPlayerText();
  using host::Fill;
  using host::Tr;
  // The titles follow the grid column order; the result, score and par-score titles carry
  // FixedPlayerText.
  return {"#",
          Tr("Date"),
          Tr("Board"),
          Tr("North"),
          Tr("South"),
          Tr("East"),
          Tr("West"),
          Fill(Tr("%1 Result"), {fp}),
          Fill(Tr("%1 Score"), {fp}),
          Tr("IMPs or MPs"),
          Tr("Par Result"),
          Fill(Tr("%1 Par Score"), {fp}),
          Tr("Vs. Par"),
          Tr("DD Bidding"),
          Tr("DD Play")};
}

std::string Scoreboard::Caption() const {
  const std::string file = m_app.session ? m_app.session->SQLFileName : "";
  if (m_query.bottomOnly) {
    return host::Fill(host::Tr("Showing %1"), {m_setup.builtFor}) + "  -   " + file;
  }
  return host::Tr("Showing all") + "  -   " + file;
}

ScoreboardRow Scoreboard::MakeRow(const std::vector<std::string>& values) const {
  ScoreboardRow row;
  row.id = values[gfID];
  // fields keep the stored values of the fifteen grid columns; cells start as a copy of them and
  // are then adjusted for display.
  for (int k = 0; k < kGridColumnCount; ++k) row.fields[k] = values[k];
  row.cells = row.fields;
  PlaceNames(values, row.cells);
  row.link = values[gfLink];
  // A par result of "?" is flagged and shown as "PBN Error".
  if (row.fields[gfOptimumResult] == "?") {
    row.pbnError = true;
    row.cells[gfOptimumResult] = "PBN Error";
  }
  const auto verdict = ToNumber(row.fields[gfDDBidding]);
  // A numeric DDBidding code is shown as its verdict label, and anything else as "-".
  row.cells[gfDDBidding] = verdict ? VerdictLabel(static_cast<int>(*verdict)) : "-";
  const int seat = SeatOfFixedText(m_setup.builtFor);
  for (int s = 0; s < 4; ++s) {
    const int column = kSeatColumn[s];
    // A built-for text starting with '*' (such as "**South**") bolds that seat's column in every
    // row; a '*' text that names no seat bolds none. Otherwise the columns whose shown name equals
    // builtFor, ignoring case, are bolded, and an empty builtFor bolds nothing. Each bold column
    // sets its bit in boldColumns.
    const bool bold =
        m_setup.builtFor.rfind('*', 0) == 0
            ? s == seat
            : !m_setup.builtFor.empty() && model::EqualNoCase(row.cells[column], m_setup.builtFor);
    if (bold) row.boldColumns |= 1u << column;
  }
  return row;
}

void Scoreboard::Load() {
  m_rows.clear();
  // The rows are cleared and the totals reset first, so a closed file or one without a Player
  // table shows an empty grid with one empty totals row.
  m_totals = MakeTotals("", 0, 0, 0, 0, 0, 0);
  files::TBridgeINI* session = m_app.session.get();
  if (!session || !session->IsOpen() || !session->TableExists("Player")) return;
  // The query is written into the session before the grid is read, so the session's list and the
  // grid use the same condition.
  m_query.ApplyTo(*session);
  files::Statement st = session->Db().Prepare(m_query.GridSQL(m_sortColumn, m_descending));
  const auto& params = m_query.Params();
  // The filter values are bound 1-based, in the order of their "?" in the condition.
  for (size_t k = 0; k < params.size(); ++k) st.Bind(static_cast<int>(k + 1), params[k]);
  std::vector<std::string> values(gfFieldCount);
  while (st.Step()) {
    for (int k = 0; k < gfFieldCount; ++k) values[k] = st.Text(k);
    m_rows.push_back(MakeRow(values));
  }
  LoadTotals();
}

void Scoreboard::LoadTotals() {
  // The session is dereferenced without a check; Load calls this only after it has confirmed an
  // open session.
  files::TBridgeINI& session = *m_app.session;
  struct Sums {
    int count = 0;
    double result = 0;
    double vsPar = 0;
  };
  auto read = [&](bool mp) {
    Sums sums;
    files::Statement st = session.Db().Prepare(m_query.TotalsSQL(mp));
    const auto& params = m_query.Params();
    for (size_t k = 0; k < params.size(); ++k) st.Bind(static_cast<int>(k + 1), params[k]);
    if (st.Step()) {
      sums.count = static_cast<int>(st.Int(0));
      // The sums are read as text, and an empty (NULL) sum parses as 0.
      sums.result = std::strtod(st.Text(1).c_str(), nullptr);
      sums.vsPar = std::strtod(st.Text(2).c_str(), nullptr);
    }
    return sums;
  };
  const Sums imp = read(false);
  const Sums mp = read(true);
  const bool namedPlayer = m_setup.bottomSeat == 4;
  // The title is "Totals" when all deals are shown for a named player; otherwise it is the
  // fixed-player text.
  const std::string title =
      !m_query.bottomOnly && namedPlayer ? host::Tr("Totals") : FixedPlayerText();
  m_totals = MakeTotals(title, imp.count, imp.result, imp.vsPar, mp.count, mp.result, mp.vsPar);
}

void Scoreboard::SetBottomOnly(bool bottomOnly) {
  m_query.bottomOnly = bottomOnly;
  Load();
}

void Scoreboard::SortBy(int column) {
  if (column < 0 || column >= kGridColumnCount) return;
  // Clicking the current column again reverses the order; a different column starts ascending.
  // Out-of-range columns are ignored.
  m_descending = column == m_sortColumn && !m_descending;
  m_sortColumn = column;
  Load();
}

int Scoreboard::RowOf(const std::string& id) const {
  for (size_t k = 0; k < m_rows.size(); ++k) {
    if (m_rows[k].id == id) return static_cast<int>(k);
  }
  return -1;
}

std::vector<std::string> Scoreboard::GridOrder() const {
  std::vector<std::string> ids;
  ids.reserve(m_rows.size());
  for (const auto& row : m_rows) ids.push_back(row.id);
  return ids;
}

GridCells Scoreboard::WidestValues() const {
  GridCells widest;
  for (const auto& row : m_rows) {
    for (int k = 0; k < kGridColumnCount; ++k) {
      // The widest value is measured by byte count, per column, over the display cells.
      if (row.cells[k].size() > widest[k].size()) widest[k] = row.cells[k];
    }
  }
  return widest;
}

std::optional<std::string> Scoreboard::DateLink(int row, const std::string& today) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return std::nullopt;
  const ScoreboardRow& r = m_rows[row];
  return LinkTarget(r.link, r.fields[gfDate], today, m_setup.liveResultsHost,
                    m_app.web.ServiceUrl(""));
}

ClickResult Scoreboard::Click(int row, int column, ClickModifier modifier,
                              const std::string& today) {
  ClickResult result;
  // An out-of-range row returns the default result with an empty id.
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return result;
  const ScoreboardRow& r = m_rows[row];
  result.id = r.id;
  // Ctrl is checked before Shift, and both only change the highlights. A Date click with no link
  // target falls through to Select.
  if (modifier == ClickModifier::Ctrl) {
    highlights.CtrlClick(r.id);
    result.kind = ClickResult::Highlighted;
    return result;
  }
  if (modifier == ClickModifier::Shift) {
    highlights.ShiftClick(r.id, GridOrder());
    result.kind = ClickResult::Highlighted;
    return result;
  }
  if (column == gfDate) {
    const auto url = DateLink(row, today);
    if (url) {
      result.kind = ClickResult::OpenLink;
      result.url = *url;
      return result;
    }
  }
  result.kind = ClickResult::Select;
  return result;
}

// ----- Delete, save, CSV -----

std::optional<std::string> Scoreboard::DeleteHighlighted(const std::string& folder) {
  files::TBridgeINI* session = m_app.session.get();
  if (!session || highlights.Empty()) return std::nullopt;
  const std::vector<std::string> ids = highlights.IDs();
  std::string name = fs::path(session->SQLPath).filename().string();
  // A ".sql" ending, in any case, is removed from the file name before the backup name is built.
  if (name.size() > 4 && model::EqualNoCase(name.substr(name.size() - 4), ".sql")) {
    name.resize(name.size() - 4);
  }
  const std::string backup = files::TBridgeINI::GetNewFileName(folder, name + " [Backup ", "].sql");
  const std::string question =
      host::Fill(host::Tr("Delete the %1 highlighted deals from this file?\r\n\r\nBefore deleting "
                          "a backup copy of this file will be made.\r\n\r\n%2"),
                 {std::to_string(ids.size()), backup});
  if (!m_app.host.AskYesNo(question)) return std::nullopt;
  // A deletion without its backup would lose the deals for good.
  if (!session->BackupDatabase(backup)) return std::nullopt;
  try {
    session->DeleteDeals(ids);
  } catch (const files::DbError& e) {
    // The deletions are taken back together; the backup stays.
    try {
      // After the rollback a new transaction is begun; a failure of these two statements is
      // ignored so that the error message is still shown.
      session->Db().Exec("ROLLBACK");
      session->Db().Exec("BEGIN");
    } catch (const files::DbError&) {
    }
    m_app.host.ShowMessage(host::Fill(host::Tr("The deals could not be deleted from %1:\r\n%2"),
                                      {session->SQLPath, e.what()}));
    return std::nullopt;
  }
  // Highlights are cleared only after a successful delete, and the backup path is returned.
  highlights.Clear();
  return backup;
}

bool Scoreboard::SaveHighlighted() {
  files::TBridgeINI* session = m_app.session.get();
  if (!session || highlights.Empty()) return false;
  const std::vector<std::string> ids = highlights.IDs();
  if (!m_app.host.AskYesNo(host::Fill(host::Tr("Save the %1 highlighted deals to a new file?"),
                                      {std::to_string(ids.size())}))) {
    return false;
  }
  const int result =
      session->SaveDealsDialog(files::smIDList, files::TBDB::GetBackupSQLFileName(session->SQLPath),
                               false, ids, "DD", ".sql");
  if (result != files::srWritten) return false;
  // After the deals are written, the highlights are cleared and the list returns to all deals with
  // no filter before reloading.
  highlights.Clear();
  m_query.bottomOnly = false;
  m_query.ClearFilter();
  Load();
  return true;
}

bool Scoreboard::SaveListCSV() {
  host::SaveFileRequest request;
  const fs::path proposed = files::TBridgeINI::GetNewFileName(m_app.lastFolder, "DD ", ".csv");
  request.proposedName = proposed.filename().string();
  request.folder = m_app.lastFolder;
  request.filter = host::Tr("CSV File") + "|*.csv";
  std::string path;
  // The dialog repeats until the chosen path does not exist or the user agrees to replace it; a
  // cancel or an empty name returns false.
  for (;;) {
    const std::optional<std::string> chosen = m_app.host.ChooseSaveFile(request);
    if (!chosen || chosen->empty()) return false;
    path = *chosen;
    std::error_code ec;
    if (!fs::exists(path, ec)) break;
    if (m_app.host.AskYesNo(host::Fill(host::Tr("Replace this existing file: %1?"), {path}))) break;
  }
  // The chosen folder is remembered before the write, even if the write then fails.
  if (fs::path(path).has_parent_path()) m_app.lastFolder = fs::path(path).parent_path().string();
  if (WriteListCSV(m_app, path, Titles(), m_rows)) {
    m_app.host.ShowMessage(host::Tr("CSV file written") + "\r\n" + path);
    return true;
  }
  m_app.host.ShowMessage(
      host::Tr("Error creating CSV file. Perhaps you need to close a file with the same name"));
  return false;
}

bool WriteListCSV(app::AppState& app, const std::string& path, const GridCells& titles,
                  const std::vector<ScoreboardRow>& rows) {
  auto value = [](std::string text, char from, const char* to) {
    std::string out;
    for (char c : text) {
      if (c == from) {
        out += to;
      } else {
        out += c;
      }
    }
    return out;
  };
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const auto& title : titles) {
    // In titles, carriage returns are removed and line feeds become spaces.
    std::string t = value(value(title, '\r', ""), '\n', " ");
    out << t << ',';
  }
  out << "\r\n";
  const int total = static_cast<int>(rows.size());
  for (int r = 0; r < total; ++r) {
    const ScoreboardRow& row = rows[r];
    for (int k = 0; k < kGridColumnCount; ++k) {
      // Names as the grid shows them, under their own seats; other columns as stored.
      out << value(IsNameColumn(k) ? row.cells[k] : row.fields[k], ',', ":") << ',';
    }
    out << "\r\n";
    // Progress is reported on every 256th row and reset to 0 of 0 at the end.
    if (r % 256 == 0) app.host.SetProgress(r, total, "");
  }
  app.host.SetProgress(0, 0, "");
  out.flush();
  // The result is the stream state after the flush, so a failed write returns false.
  return static_cast<bool>(out);
}

}  // namespace zarvo::analysis

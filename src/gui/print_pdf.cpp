/*
 * Runs the --print-pdf command without a window. It parses the words after the switch into a sheet
 * request and a list of option keys, then loads the printing options and opens FILE as a session.
 * It then lays out the asked-for deals on a deal sheet and prints its pages into the PDF. A
 * PdfHost stands in for the user, so every question the core asks is answered No and every message
 * goes to err. Parsing errors return 2 through Usage before anything is opened, and failures after
 * that return 1.
 */
#include "print_pdf.h"

#include <QFileInfo>
#include <filesystem>
#include <iostream>

#include "controls/sheet_painter.h"
#include "files/file_session.h"
#include "print/deal_sheet.h"

namespace zarvo::gui {

namespace {

/// The door to the user of a run without a window: messages on standard error, No to every
/// question, no file choices.
class PdfHost : public host::UiHost {
 public:
  // Holds the stream by reference, so it must outlive the host; RunPrintPdf passes its own err,
  // which lives for the whole run.
  explicit PdfHost(std::ostream& err) : m_err(err) {}
  void ShowMessage(const std::string& text) override { m_err << text << "\n"; }
  // Echoes the question with the answer so the error stream shows what was declined; returning
  // false turns down every confirmation.
  bool AskYesNo(const std::string& text) override {
    m_err << text << " [No]\n";
    return false;
  }
  // No dialog can run, so any save that needs a chosen file name is cancelled.
  std::optional<std::string> ChooseSaveFile(const host::SaveFileRequest&) override {
    return std::nullopt;
  }
  void SetProgress(int, int, const std::string&) override {}
  void ProcessEvents() override {}
  void SetBusy(bool) override {}
  void OpenUrl(const std::string&) override {}
  void SetClipboardText(const std::string&) override {}
  std::string ClipboardText() override { return {}; }

 private:
  std::ostream& m_err;
};

const char* const kUsage =
    "Usage: zarvo --print-pdf OUT.pdf FILE [--from ID] [--count N | --all] [--ids LIST]\n"
    "             [--show KEYS] [--hide KEYS]\n";

// Writes the reason and then the usage text; 2 is the exit code for usage errors, kept apart from
// the 1 of run failures.
int Usage(std::ostream& err, const std::string& text) {
  err << "zarvo --print-pdf: " << text << "\n" << kUsage;
  return 2;
}

// Accepts only unsigned decimal integers: toLongLong rejects letters and empty text, and the sign
// checks reject "-5" and "+5", which toLongLong would take. For example "12" passes, while "-1"
// and "1x" fail.
bool IsNumber(const QString& text) {
  bool ok = false;
  text.toLongLong(&ok);
  return ok && !text.startsWith('-') && !text.startsWith('+');
}

}  // namespace

int RunPrintPdf(const QStringList& args, std::ostream& out, std::ostream& err) {
  QStringList positional;
  print::TSheetRequest request;
  bool countGiven = false, all = false;
  std::vector<std::pair<QString, bool>> keys;
  for (int k = 0; k < args.size(); ++k) {
    const QString& word = args[k];
    // Takes the next word as the option's value and moves k past it, so the value is not read
    // again as a positional word; fails when the option is the last word.
    auto value = [&](QString& target) {
      if (k + 1 >= args.size()) return false;
      target = args[++k];
      return true;
    };
    QString text;
    if (word == "--from") {
      if (!value(text)) return Usage(err, "--from needs an ID");
      request.from = text.toStdString();
    } else if (word == "--count") {
      if (!value(text) || !IsNumber(text) || text.toInt() < 1) {
        return Usage(err, "--count needs a number of deals above 0");
      }
      request.count = text.toInt();
      countGiven = true;
    } else if (word == "--all") {
      all = true;
    } else if (word == "--ids") {
      if (!value(text)) return Usage(err, "--ids needs a list of IDs");
      // Empty items are dropped, so "3,,5" gives two IDs; a list of only commas leaves request.ids
      // empty and is rejected just below.
      for (const QString& id : text.split(',', Qt::SkipEmptyParts)) {
        if (!IsNumber(id.trimmed()))
          return Usage(err, "not a list of deal IDs: '" + text.toStdString() + "'");
        request.ids.push_back(id.trimmed().toStdString());
      }
      if (request.ids.empty()) return Usage(err, "--ids needs a list of IDs");
    } else if (word == "--show" || word == "--hide") {
      if (!value(text)) return Usage(err, word.toStdString() + " needs option keys");
      // Keys are kept in command-line order, true for --show and false for --hide, and applied
      // only after the stored options are loaded.
      for (const QString& key : text.split(',', Qt::SkipEmptyParts)) {
        keys.emplace_back(key.trimmed(), word == "--show");
      }
    } else if (word.startsWith("--")) {
      return Usage(err, "unknown option '" + word.toStdString() + "'");
    } else {
      positional << word;
    }
  }
  // The first positional word is the PDF path and the second the bridge file.
  if (positional.size() != 2) return Usage(err, "OUT.pdf and FILE are needed");
  if (countGiven && all) return Usage(err, "--count and --all exclude each other");
  // --all replaces the count with the sheet's all-deals value; with neither option the request
  // keeps its default count.
  if (all) request.count = print::TDealSheet::kAllDeals;

  PdfHost host(err);
  app::AppState app(host);
  settings::TPrintOptions options;
  // The stored printing options are the base only when the options open; otherwise the
  // TPrintOptions defaults are used, and the --show/--hide keys go on top either way.
  if (app.options.Open(host)) options = app.options.Options().Printing;
  for (const auto& [key, value] : keys) {
    if (!print::SetSheetOption(options, key.toStdString(), value)) {
      return Usage(err, "unknown option key '" + key.toStdString() + "'");
    }
  }
  const std::string file = positional[1].toStdString();
  std::error_code error;
  // The error_code overload keeps a bad path from throwing; any failure reads as not a regular
  // file.
  if (!std::filesystem::is_regular_file(file, error)) {
    err << "File not found:  " << file << "\n";
    return 1;
  }
  app.session = std::make_shared<files::TBridgeINI>(app, file, false);
  files::TBridgeINI& session = *app.session;
  if (!session.IsOpen()) return 1;
  const std::string stored = session.FetchData("0", "FixedPlayer", "");
  // The file's stored fixed player wins unless it is empty or "?", in which case the one from the
  // options is used.
  app.fixedPlayer = stored.empty() || stored == "?" ? app.options.Options().FixedPlayer : stored;

  print::TDealSheet sheet(app, session, print::TSheetWords::Make(app.notation), options);
  // LayOutRequest fails when none of the requested deals exists in the file.
  if (!print::LayOutRequest(sheet, request)) {
    err << "zarvo --print-pdf: none of the deals asked for is in " << file << "\n";
    return 1;
  }
  const QString path = positional[0];
  const int pages = PrintSheetToPdf(sheet.Sheet(), QString::fromStdString(sheet.Title()), path);
  // The deal count is written before the write check, so it appears even when the PDF could not be
  // written.
  out << "Deals: " << sheet.LaidOut().size() << "\n";
  // Zero pages counts as a failure only when there were laid-out deals to print.
  if (pages == 0 && !sheet.LaidOut().empty()) {
    err << "Could not write " << path.toStdString() << "\n";
    return 1;
  }
  out << "Pages: " << pages << "\n"
      << "File: " << path.toStdString() << "\n";
  return 0;
}

}  // namespace zarvo::gui

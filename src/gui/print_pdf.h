#pragma once

#include <QStringList>
#include <iosfwd>

namespace zarvo::gui {

/// `zarvo --print-pdf OUT.pdf FILE [--from ID] [--count N | --all] [--ids LIST]
/// [--show KEYS] [--hide KEYS]`: lays out the deals as the formatter does and prints the
/// sheet's pages into OUT.pdf with the painter of paper, without a window. Writes "Deals: n",
/// "Pages: p" and "File: OUT.pdf" to out. Exit code 0, 1 when FILE cannot be read or the PDF
/// not written, 2 for usage errors. `args` are the words after "--print-pdf".
int RunPrintPdf(const QStringList& args, std::ostream& out, std::ostream& err);

}  // namespace zarvo::gui

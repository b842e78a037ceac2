#include "terminal_host.h"

#include <unistd.h>

#include <iostream>

namespace zarvo::cli {

void TerminalHost::ShowMessage(const std::string& text) {
  if (!quiet) std::cerr << text << "\n";
}

bool TerminalHost::AskYesNo(const std::string& text) {
  if (assumeYes) return true;
  if (!isatty(STDIN_FILENO)) {
    if (!quiet) std::cerr << text << " [answered No: not a terminal; use --yes]\n";
    return false;
  }
  std::cerr << text << " [y/N] " << std::flush;
  std::string line;
  std::getline(std::cin, line);
  return !line.empty() && (line[0] == 'y' || line[0] == 'Y');
}

std::optional<std::string> TerminalHost::ChooseSaveFile(const host::SaveFileRequest& request) {
  if (!savePath.empty()) return savePath;
  if (!quiet) std::cerr << "No output file given (proposed: " << request.proposedName << ")\n";
  return std::nullopt;
}

void TerminalHost::SetProgress(int position, int maximum, const std::string& status) {
  if (!showProgress || quiet) return;
  std::cerr << "\r" << position << "/" << maximum;
  if (!status.empty()) std::cerr << " " << status;
  if (position >= maximum) std::cerr << "\n";
  std::cerr << std::flush;
}

void TerminalHost::OpenUrl(const std::string& url) {
  if (!quiet) std::cerr << url << "\n";
}

}  // namespace zarvo::cli

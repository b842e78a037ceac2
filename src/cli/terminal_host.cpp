#include "terminal_host.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

namespace zarvo::cli {

void TerminalHost::ShowMessage(const std::string& text) {
  if (!quiet) std::cerr << ForTerminal(text) << "\n";
}

bool TerminalHost::AskYesNo(const std::string& text) {
  const std::string question = ForTerminal(text);
  if (assumeYes || assumeNo) {
    // The question is still shown, so that a log says what was answered.
    if (!quiet) std::cerr << question << (assumeYes ? " [Yes: --yes]" : " [No: --no]") << "\n";
    return assumeYes;
  }
  if (!isatty(STDIN_FILENO)) {
    if (!quiet) std::cerr << question << " [answered No: not a terminal; use --yes]\n";
    return false;
  }
  std::cerr << question << " [y/N] " << std::flush;
  std::string line;
  std::getline(std::cin, line);
  return !line.empty() && (line[0] == 'y' || line[0] == 'Y');
}

bool TerminalHost::AskDeleteDuplicates(int count, const std::string& text) {
  if (!quiet) {
    std::cerr << ForTerminal(text)
              << (deleteDuplicates ? " [Yes: --delete-duplicates]" : " [No: kept]") << "\n";
  }
  if (!deleteDuplicates) duplicatesKept += count;
  return deleteDuplicates;
}

std::optional<std::string> TerminalHost::ChooseSaveFile(const host::SaveFileRequest&) {
  if (savePaths.empty()) return std::nullopt;
  std::string path = savePaths.front();
  savePaths.pop_front();
  return path;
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

std::string ForTerminal(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

}  // namespace zarvo::cli

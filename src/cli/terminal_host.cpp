/*
 * Implements the command-line host: messages, questions and progress go to standard error, and
 * answers come from flags or a line of standard input. Save paths come from a queue.
 * InterruptAsEscape's handlers only record SIGINT or SIGTERM in a shared atomic, which
 * ProcessEvents later turns into the run's abort flag, so an InterruptAsEscape must live around
 * the loop for a signal to count as Escape.
 */
#include "terminal_host.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <iostream>

namespace zarvo::cli {

namespace {

// Written by the signal handler, read by the loop: a lock-free atomic is safe on both sides.
std::atomic<int> g_interruptSignal{0};
// Only a lock-free atomic may be touched from a signal handler, so the build fails rather than use
// a locking one.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteInterrupt(int signal) {
  g_interruptSignal.store(signal);
}

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM};
// The handlers in place before the constructor ran, in kInterruptSignals order, so the destructor
// can put each back.
struct sigaction g_formerActions[std::size(kInterruptSignals)];

}  // namespace

InterruptAsEscape::InterruptAsEscape() {
  // Cleared first, so a signal noted under an earlier object does not stop the new run at once.
  g_interruptSignal.store(0);
  struct sigaction action {};
  action.sa_handler = NoteInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the handler serves once, so a second signal ends the program.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (size_t i = 0; i < std::size(kInterruptSignals); ++i) {
    sigaction(kInterruptSignals[i], &action, &g_formerActions[i]);
  }
}

InterruptAsEscape::~InterruptAsEscape() {
  for (size_t i = 0; i < std::size(kInterruptSignals); ++i) {
    sigaction(kInterruptSignals[i], &g_formerActions[i], nullptr);
  }
}

int InterruptAsEscape::Signal() {
  return g_interruptSignal.load();
}

void TerminalHost::ProcessEvents() {
  // Without an abort flag this does nothing; the method only ever sets the flag.
  if (abortFlag && g_interruptSignal.load() != 0) *abortFlag = true;
}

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
  // An empty line or end of input is No; only a first letter y or Y is Yes.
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

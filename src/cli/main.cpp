// zarvo-cli: the operations of Zarvo for scripts and batch work.
#include <algorithm>
#include <iostream>

#include "command.h"
#include "terminal_host.h"

namespace zarvo::cli {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

CommandRegistrar::CommandRegistrar(Command command) { Commands().push_back(std::move(command)); }

bool WantsHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

int PrintUsage(const Command& command) {
  std::cout << command.usage;
  if (!command.usage.empty() && command.usage.back() != '\n') std::cout << "\n";
  return 0;
}

int UsageError(const std::string& commandName, const std::string& text) {
  std::cerr << "zarvo-cli " << commandName << ": " << text << "\n"
            << "Try 'zarvo-cli " << commandName << " --help'.\n";
  return 2;
}

}  // namespace zarvo::cli

namespace {

void PrintCommandList(std::ostream& out) {
  auto commands = zarvo::cli::Commands();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  out << "Usage: zarvo-cli COMMAND [ARGS...]\n\nCommands:\n";
  for (const auto& c : commands) {
    out << "  " << c.name << std::string(c.name.size() < 14 ? 14 - c.name.size() : 1, ' ')
        << c.summary << "\n";
  }
  out << "\n'zarvo-cli COMMAND --help' describes one command.\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zarvo::cli;
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    PrintCommandList(argc < 2 ? std::cerr : std::cout);
    return argc < 2 ? 2 : 0;
  }
  if (std::string(argv[1]) == "--version") {
    std::cout << "zarvo-cli " << ZARVO_VERSION_TEXT << "\n";
    return 0;
  }
  const std::string name = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& command : Commands()) {
    if (command.name != name) continue;
    if (WantsHelp(args)) return PrintUsage(command);
    TerminalHost host;
    zarvo::host::AppState app(host);
    return command.run(args, app);
  }
  std::cerr << "zarvo-cli: unknown command '" << name << "'\n";
  PrintCommandList(std::cerr);
  return 2;
}

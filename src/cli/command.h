#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "terminal_host.h"

namespace zarvo::cli {

/// One subcommand of zarvo-cli. `args` holds the words after the command's name.
struct Command {
  std::string name;
  std::string summary;  ///< one line for the command list
  std::string usage;    ///< printed for --help
  std::function<int(const std::vector<std::string>& args, host::AppState& app)> run;
};

/// The command table. Each command's source file registers itself with a
/// `static CommandRegistrar` so adding a command touches no shared file.
std::vector<Command>& Commands();

struct CommandRegistrar {
  explicit CommandRegistrar(Command command);
};

/// True when args holds "--help" or "-h".
bool WantsHelp(const std::vector<std::string>& args);

/// Prints the command's usage to standard output.
int PrintUsage(const Command& command);

/// The terminal host behind app.host (flags such as --quiet and --yes set it up).
inline TerminalHost& Terminal(host::AppState& app) { return static_cast<TerminalHost&>(app.host); }

/// Reports a usage error on standard error and returns exit code 2.
int UsageError(const std::string& commandName, const std::string& text);

}  // namespace zarvo::cli

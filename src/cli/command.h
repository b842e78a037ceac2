#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "host/tr.h"
#include "terminal_host.h"

namespace zarvo::cli {

/// What a command does once its words are parsed into the values its declaration bound.
using Action = std::function<int(app::AppState& app)>;

/// One subcommand of zarvo-cli. `declare` names the command's flags and arguments on the
/// parser (its description, options, positionals and footer) and returns the action that
/// runs on the parsed values; the help text and the usage errors come from that declaration.
struct Command {
  std::string name;
  std::string summary;  ///< one line for the command list
  std::function<Action(CLI::App& cli)> declare;
};

/// The command table. Each command's source file registers itself with a
/// `static CommandRegistrar` so adding a command touches no shared file.
std::vector<Command>& Commands();

struct CommandRegistrar {
  explicit CommandRegistrar(Command command);
};

/// Reports a failure of the command on standard error and returns exit code 1.
int CommandFailed(const std::string& commandName, const std::string& text);

/// Declares `Args` (a struct of the command's parsed values) with `declareArgs(cli, args)`
/// and returns the action that hands them to `run`; an exception that leaves `run` is
/// reported by CommandFailed.
template <typename Args>
Action Declared(CLI::App& cli, void (*declareArgs)(CLI::App&, Args&),
                int (*run)(const Args&, app::AppState&)) {
  auto args = std::make_shared<Args>();
  declareArgs(cli, *args);
  return [args, run, name = cli.get_name()](app::AppState& app) {
    // A failure no step reported ends the command with a message, never an abort.
    try {
      return run(*args, app);
    } catch (const std::exception& e) {
      return CommandFailed(name, e.what());
    }
  };
}

/// The help of a declared command: "Usage:" and the synopsis (options that exclude each
/// other share one bracket), the description, one row per described option or argument
/// (long names only; options in the group "" are hidden), then the footer.
std::string HelpText(const CLI::App& cli);

/// The pieces of that help: the synopsis words after the command's name, and one
/// (label, description) row per described option or argument.
std::vector<std::string> SynopsisWords(const CLI::App& cli);
std::vector<std::pair<std::string, std::string>> OptionRows(const CLI::App& cli);

/// The terminal host behind app.host (flags such as --quiet and --yes set it up).
inline TerminalHost& Terminal(app::AppState& app) { return static_cast<TerminalHost&>(app.host); }

/// Reports a usage error on standard error and returns exit code 2.
int UsageError(const std::string& commandName, const std::string& text);

}  // namespace zarvo::cli

// zarvo-cli: the operations of Zarvo for scripts and batch work.
#include <algorithm>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/language.h"
#include "command.h"
#include "host/tr.h"
#include "reference.h"
#include "terminal_host.h"
#include "web/html_text.h"

namespace zarvo::cli {

// The command table is a function-local static, so registrars in other files can append to it
// during static initialization whatever order those files are initialized in.
std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

// Each registrar appends one command; the table keeps registration order, and main runs the first
// entry whose name matches.
CommandRegistrar::CommandRegistrar(Command command) { Commands().push_back(std::move(command)); }

// Runtime failure: the text goes through ForTerminal and the exit code is 1, unlike UsageError's
// 2.
int CommandFailed(const std::string& commandName, const std::string& text) {
  std::cerr << commandName << ": " << ForTerminal(text) << "\n";
  return 1;
}

// The text is printed as given, followed by a pointer to the command's --help; exit code 2.
int UsageError(const std::string& commandName, const std::string& text) {
  std::cerr << "zarvo-cli " << commandName << ": " << text << "\n"
            << "Try 'zarvo-cli " << commandName << " --help'.\n";
  return 2;
}

namespace {

constexpr std::size_t kHelpWidth = 88;

// Only options with a group are shown, and never the built-in help option; an option declared with
// an empty group stays out of both the synopsis and the option rows.
bool Shown(const CLI::App& cli, const CLI::Option* opt) {
  return opt != cli.get_help_ptr() && !opt->get_group().empty();
}

/// "--get KEY", or "--yes | --no" for a flag with a negated name (`separator` between the
/// long names).
std::string Label(const CLI::Option* opt, const std::string& separator) {
  // Positionals show their bare name; other options join all their long names with `separator` and
  // add the type name only when the option takes a value, so a plain flag gets no type word.
  if (opt->get_positional()) return opt->get_name();
  std::string label;
  for (const std::string& name : opt->get_lnames()) {
    if (!label.empty()) label += separator;
    label += "--" + name;
  }
  if (opt->get_type_size_max() > 0 && !opt->get_type_name().empty())
    label += " " + opt->get_type_name();
  return label;
}

/// A positional that takes several words shows its name as often as it needs them, the
/// last with "..." when it takes more.
std::string PositionalSynopsis(const CLI::Option* opt) {
  // For a positional FILE with expected min 2 and max 3 this gives "FILE FILE..."; a min of 0
  // still shows the name once, and a positional that is not required is bracketed.
  const int least = std::max(opt->get_expected_min(), 1);
  std::string text;
  for (int i = 0; i < least; ++i) text += (i ? " " : "") + opt->get_name();
  if (opt->get_expected_max() > least) text += "...";
  return opt->get_required() ? text : "[" + text + "]";
}

}  // namespace

std::vector<std::string> SynopsisWords(const CLI::App& cli) {
  std::vector<std::string> words;
  const CLI::Option* previous = nullptr;
  for (const CLI::Option* opt : cli.get_options()) {
    if (!Shown(cli, opt)) continue;
    if (opt->get_positional()) {
      words.push_back(PositionalSynopsis(opt));
    } else if (previous && opt->get_excludes().count(const_cast<CLI::Option*>(previous))) {
      words.back().insert(words.back().size() - 1, " | " + Label(opt, " | "));
    } else {
      const std::string label = Label(opt, " | ");
      words.push_back(opt->get_required() ? label : "[" + label + "]");
    }
    previous = opt;
  }
  return words;
}

// Each row pairs the label (long names joined by ", ") with the untranslated description; options
// without a description are left out.
std::vector<std::pair<std::string, std::string>> OptionRows(const CLI::App& cli) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const CLI::Option* opt : cli.get_options()) {
    if (!Shown(cli, opt) || opt->get_description().empty()) continue;
    rows.emplace_back(Label(opt, ", "), opt->get_description());
  }
  return rows;
}

namespace {

void WriteRows(const CLI::App& cli, std::ostream& out) {
  const auto rows = OptionRows(cli);
  std::size_t column = 0;
  // The description column starts two spaces past the longest label, so every label is followed by
  // at least two spaces.
  for (const auto& row : rows) column = std::max(column, row.first.size() + 2);
  for (const auto& [label, description] : rows) {
    // A translated description may span several lines; the later lines get a blank label and line
    // up in the description column.
    std::istringstream lines(zarvo::host::Tr(description));
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
      out << "  " << (first ? label : "") << std::string(column - (first ? label.size() : 0), ' ')
          << line << "\n";
      first = false;
    }
  }
}

}  // namespace

std::string HelpText(const CLI::App& cli) {
  std::ostringstream out;
  const std::string head = host::Tr("Usage:") + " " + cli.get_name();
  std::string line = head;
  for (const std::string& word : SynopsisWords(cli)) {
    // The synopsis wraps at kHelpWidth, but only once the line holds a word, so an overlong first
    // word stays on the usage line instead of leaving it empty; later lines are indented to the
    // width of "Usage: name".
    if (line.size() + 1 + word.size() > kHelpWidth && line.size() > head.size()) {
      out << line << "\n";
      line = std::string(head.size(), ' ');
    }
    line += " " + word;
  }
  out << line << "\n\n" << host::Tr(cli.get_description()) << "\n\n";
  WriteRows(cli, out);
  if (!cli.get_footer().empty()) out << "\n" << host::Tr(cli.get_footer()) << "\n";
  return out.str();
}

}  // namespace zarvo::cli

namespace {

void PrintCommandList(std::ostream& out) {
  // A copy is sorted for display, so the table keeps its registration order.
  auto commands = zarvo::cli::Commands();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  using zarvo::host::Tr;
  out << Tr("Usage:") << " zarvo-cli [--language CODE|NAME] COMMAND [ARGS...]\n\n"
      << Tr("Commands:") << "\n";
  for (const auto& c : commands) {
    // Names are padded to column 14; a name of 14 characters or more gets a single space.
    out << "  " << c.name << std::string(c.name.size() < 14 ? 14 - c.name.size() : 1, ' ')
        << Tr(c.summary) << "\n";
  }
  out << "\n"
      << Tr("'zarvo-cli COMMAND --help' describes one command. --language runs it in another\n"
            "language (a code or English name of 'zarvo-cli language list'); without it the\n"
            "output is English.")
      << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zarvo::cli;
  // With no command the list goes to standard error with exit code 2; an explicit --help or -h
  // prints it to standard output with 0.
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    PrintCommandList(argc < 2 ? std::cerr : std::cout);
    return argc < 2 ? 2 : 0;
  }
  if (std::string(argv[1]) == "--version") {
    std::cout << "zarvo-cli " << ZARVO_VERSION_TEXT << "\n";
    return 0;
  }
  // Written at build time into the manual page and the bash completion; not listed.
  if (std::string(argv[1]) == "--man-page") {
    WriteManPage(std::cout);
    return 0;
  }
  if (std::string(argv[1]) == "--bash-completion") {
    WriteBashCompletion(std::cout);
    return 0;
  }
  // "--language CODE|NAME COMMAND ...": one command in another language, not saved.
  std::optional<int> language;
  if (std::string(argv[1]) == "--language") {
    // A language and a command must both follow, so argc must be at least 4; a shorter line or an
    // unknown language ends with exit code 2.
    language = argc < 4 ? std::nullopt : zarvo::app::LanguageFromArgument(argv[2]);
    if (!language) {
      std::cerr << "zarvo-cli --language: "
                << (argc < 4 ? std::string("needs a language and a command")
                             : zarvo::app::UnknownLanguageText(argv[2]))
                << "\n";
      return 2;
    }
    // Drops "--language X", so from here on argv[1] is the command, as without the option.
    argc -= 2;
    argv += 2;
  }
  TerminalHost host;
  zarvo::app::AppState app(host);
  // The terminal gets the address of the state's abort flag; both objects live until main returns,
  // so the pointer stays valid while any command runs.
  host.abortFlag = &app.abort;
  // The language comes first: the help texts are in it too.
  if (language) {
    const auto load = zarvo::app::SetLanguageForRun(app, *language);
    if (const auto message = zarvo::settings::CatalogueProblemsMessage(load); !message.empty())
      std::cerr << message << "\n";
  }
  const std::string name = argv[1];
  // Help is checked again after the shift, so "--language X --help" lists the commands in the
  // chosen language.
  if (language && (name == "--help" || name == "-h")) {
    PrintCommandList(std::cout);
    return 0;
  }
  for (const auto& command : Commands()) {
    if (command.name != name) continue;
    CLI::App cli(command.summary, "zarvo-cli " + name);
    // declare binds the options to storage that the returned action reads, so the action may run
    // only after parse has filled it.
    const Action action = command.declare(cli);
    try {
      // The command's name stands where the parser expects the program's.
      cli.parse(argc - 1, argv + 1);
    } catch (const CLI::CallForHelp&) {
      std::cout << HelpText(cli);
      return 0;
    } catch (const CLI::ParseError& e) {
      return UsageError(name, e.what());
    }
    // The reader is set only after a successful parse; its lambda captures host by reference,
    // which stays valid because host outlives the action.
    app.htmlScoresReader = zarvo::web::MakeHtmlScoresReader(
        [&host](const std::string& text) { host.ShowMessage(text); });
    return action(app);
  }
  // No registered command has this name: the list follows on standard error, with exit code 2.
  std::cerr << "zarvo-cli: unknown command '" << name << "'\n";
  PrintCommandList(std::cerr);
  return 2;
}

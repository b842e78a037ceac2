// The manual page and the bash completion of zarvo-cli, written from the command table so
// that they say what the commands' own help says.
#include "reference.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "command.h"

namespace zarvo::cli {
namespace {

/// A command with its declaration made on a parser of its own.
struct DeclaredCommand {
  const Command* command;
  std::unique_ptr<CLI::App> cli;
};

std::vector<DeclaredCommand> DeclaredCommands() {
  std::vector<DeclaredCommand> list;
  for (const Command& command : Commands()) {
    auto cli = std::make_unique<CLI::App>(command.summary, "zarvo-cli " + command.name);
    command.declare(*cli);
    list.push_back({&command, std::move(cli)});
  }
  std::sort(list.begin(), list.end(), [](const DeclaredCommand& a, const DeclaredCommand& b) {
    return a.command->name < b.command->name;
  });
  return list;
}

/// Text as roff shows it: backslashes escaped, hyphens as minus signs (so that flags can be
/// searched and copied), and a line that would read as a request kept as text.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

/// Running text: paragraphs split at blank lines, filled by the reader.
void WriteText(std::ostream& out, const std::string& text) {
  for (const std::string& line : Lines(text)) {
    if (line.find_first_not_of(' ') == std::string::npos)
      out << ".PP\n";
    else
      out << Roff(line) << "\n";
  }
}

/// Text laid out in columns (examples, tables of exit codes): kept line for line.
void WriteVerbatim(std::ostream& out, const std::string& text) {
  out << ".PP\n.nf\n";
  for (const std::string& line : Lines(text)) out << Roff(line) << "\n";
  out << ".fi\n";
}

void WriteCommand(std::ostream& out, const DeclaredCommand& declared) {
  const CLI::App& cli = *declared.cli;
  out << ".SS " << declared.command->name << "\n";
  out << ".B " << Roff(cli.get_name()) << "\n";
  std::string synopsis;
  for (const std::string& word : SynopsisWords(cli))
    synopsis += (synopsis.empty() ? "" : " ") + word;
  if (!synopsis.empty()) out << Roff(synopsis) << "\n";
  out << ".PP\n";
  WriteText(out, cli.get_description());
  for (const auto& [label, description] : OptionRows(cli)) {
    out << ".TP\n.B " << Roff(label) << "\n";
    WriteText(out, description);
  }
  if (!cli.get_footer().empty()) WriteVerbatim(out, cli.get_footer());
}

/// The long and short names a command's help lists, "--help" included.
std::vector<std::string> FlagNames(const CLI::App& cli) {
  std::vector<std::string> names;
  for (const CLI::Option* opt : cli.get_options()) {
    if (opt->get_positional() || opt->get_group().empty()) continue;
    for (const std::string& name : opt->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : opt->get_snames()) names.push_back("-" + name);
  }
  return names;
}

}  // namespace

void WriteManPage(std::ostream& out) {
  const auto commands = DeclaredCommands();
  out << ".TH ZARVO\\-CLI 1 \"\" \"Zarvo " << ZARVO_VERSION_TEXT
      << "\" \"User Commands\"\n"
      // Flags are not hyphenated; lines are not stretched to the margin.
      << ".nh\n.ad l\n"
      << ".SH NAME\n"
      << "zarvo\\-cli \\- the operations of the bridge program Zarvo, for scripts and batch work\n"
      << ".SH SYNOPSIS\n"
      << ".B zarvo\\-cli\n.I COMMAND\n[\\fIARGS\\fR...]\n.br\n"
      << ".B zarvo\\-cli\n.I COMMAND\n\\-\\-help\n.br\n"
      << ".B zarvo\\-cli\n\\-\\-help | \\-\\-version\n"
      << ".SH DESCRIPTION\n"
      << "zarvo\\-cli runs the operations of Zarvo without a window: it opens PBN and LIN files "
         "into deal databases (a .sql file beside each), saves, merges and exports deals, and "
         "analyses deals double\\-dummy with Zarvo's solver library. Questions that the "
         "program would ask in a dialog are answered with \\-\\-yes or \\-\\-no.\n"
      << ".SH COMMANDS\n";
  for (const DeclaredCommand& declared : commands) WriteCommand(out, declared);
  out << ".SH EXIT STATUS\n"
      << "0 when the command did its work, 1 when it failed (the reason is written on standard "
         "error), 2 for a usage error; a command stopped by Ctrl+C ends with 130.\n"
      << ".SH ENVIRONMENT\n"
      << ".TP\n.B ZARVO_DATA_DIR\n"
      << "the folder of the options file \"Zarvo12 Options.INI\" (default "
         "$XDG_DATA_HOME/Zarvo, else ~/.local/share/Zarvo)\n"
      << ".TP\n.B ZARVO_DOCUMENTS_DIR\n"
      << "the documents folder (default ~/Documents/Zarvo)\n"
      << ".SH SEE ALSO\n"
      << ".BR zarvo (1);\n"
      << "the Zarvo user guide, shown by Help > User Guide in the program.\n";
}

void WriteBashCompletion(std::ostream& out) {
  const auto commands = DeclaredCommands();
  std::string names;
  for (const DeclaredCommand& declared : commands) names += declared.command->name + " ";
  out << "# bash completion for zarvo-cli, written by zarvo-cli --bash-completion\n"
      << "_zarvo_cli() {\n"
      << "  local cur=\"${COMP_WORDS[COMP_CWORD]}\" flags=\"\"\n"
      << "  if [[ $COMP_CWORD -eq 1 ]]; then\n"
      << "    COMPREPLY=($(compgen -W \"" << names << "--help --version\" -- \"$cur\"))\n"
      << "    return\n"
      << "  fi\n"
      << "  case \"${COMP_WORDS[1]}\" in\n";
  for (const DeclaredCommand& declared : commands) {
    std::string flags;
    for (const std::string& flag : FlagNames(*declared.cli))
      flags += (flags.empty() ? "" : " ") + flag;
    out << "    " << declared.command->name << ") flags=\"" << flags << "\" ;;\n";
  }
  out << "  esac\n"
      << "  # Flags after a dash; anything else is left to the file names of -o default.\n"
      << "  if [[ $cur == -* ]]; then\n"
      << "    COMPREPLY=($(compgen -W \"$flags\" -- \"$cur\"))\n"
      << "  fi\n"
      << "}\n"
      << "complete -o default -F _zarvo_cli zarvo-cli\n";
}

}  // namespace zarvo::cli

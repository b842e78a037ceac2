#include "file_command.h"

#include <algorithm>
#include <ostream>

#include "files/file_session.h"

namespace zarvo::cli {

bool FileCommandArgs::Has(const std::string& flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

FileCommandArgs ParseFileCommand(const std::vector<std::string>& args,
                                 const std::vector<std::string>& valueOptions,
                                 const std::vector<std::string>& extraFlags) {
  FileCommandArgs parsed;
  auto listed = [](const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--yes" || arg == "-y" || arg == "--no" || arg == "-n") {
      bool yes = arg == "--yes" || arg == "-y";
      if (parsed.answer && *parsed.answer != yes) {
        parsed.error = "--yes and --no cannot be given together";
        return parsed;
      }
      parsed.answer = yes;
    } else if (arg == "--quiet" || arg == "-q") {
      parsed.quiet = true;
    } else if (arg == "--progress") {
      parsed.progress = true;
    } else if (listed(valueOptions, arg)) {
      if (i + 1 >= args.size()) {
        parsed.error = arg + " needs a value";
        return parsed;
      }
      parsed.values[arg] = args[++i];
    } else if (listed(extraFlags, arg)) {
      parsed.flags.push_back(arg);
    } else if (arg.size() > 1 && arg[0] == '-') {
      parsed.error = "unknown option '" + arg + "'";
      return parsed;
    } else {
      parsed.positional.push_back(arg);
    }
  }
  return parsed;
}

FileCommandContext::FileCommandContext(TerminalHost& terminal, const FileCommandArgs& args)
    : host(terminal), app(terminal), flows(app) {
  terminal.quiet = args.quiet;
  terminal.showProgress = args.progress;
  terminal.assumeYes = args.answer == true;
  terminal.assumeNo = args.answer == false;
}

void PrintSessionSummary(files::TBridgeINI& session, std::ostream& out) {
  session.LoadFirstLast();
  out << "Deals: " << session.GameCount << "\n"
      << "Title: " << session.GetTitle() << "\n"
      << "First ID: " << session.FirstID << "\n"
      << "Last ID: " << session.LastID << "\n";
}

std::optional<std::vector<std::string>> ParseIdList(const std::string& text) {
  std::vector<std::string> ids;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    std::string part =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || part.size() > 18 ||
        !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    part.erase(0, std::min(part.find_first_not_of('0'), part.size() - 1));
    ids.push_back(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return ids;
}

}  // namespace zarvo::cli

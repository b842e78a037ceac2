// zarvo-cli dd-file: the older name of `recalc`, kept for the scripts that use it.
#include "command.h"
#include "recalc_command.h"

namespace zarvo::cli {
namespace {

int Run(const std::vector<std::string>& args, host::AppState& app) {
  return RunRecalc(args, app, "dd-file", "--recalc");
}

CommandRegistrar reg({"dd-file", "complete the DD tables and par of every deal of a file",
                      RecalcUsage("dd-file", "--recalc"), Run});

}  // namespace
}  // namespace zarvo::cli

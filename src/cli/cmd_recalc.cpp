// zarvo-cli recalc: computes the DD tables and par that the deals of a file lack.
#include "command.h"
#include "recalc_command.h"

namespace zarvo::cli {
namespace {

int Run(const std::vector<std::string>& args, host::AppState& app) {
  return RunRecalc(args, app, "recalc", "--force");
}

CommandRegistrar reg({"recalc", "compute the DD tables and par that the deals of a file lack",
                      RecalcUsage("recalc", "--force"), Run});

}  // namespace
}  // namespace zarvo::cli

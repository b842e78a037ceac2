// zarvo-cli recalc: computes the DD tables and par that the deals of a file lack.
#include "command.h"
#include "recalc_command.h"

namespace zarvo::cli {
namespace {

CommandRegistrar reg({"recalc",
                      host::TrNoop("compute the DD tables and par that the deals of a file lack"),
                      [](CLI::App& cli) { return DeclareRecalc(cli, "recalc", "--force"); }});

}  // namespace
}  // namespace zarvo::cli

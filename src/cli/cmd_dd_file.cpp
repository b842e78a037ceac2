// zarvo-cli dd-file: the older name of `recalc`, kept for the scripts that use it.
#include "command.h"
#include "recalc_command.h"

namespace zarvo::cli {
namespace {

CommandRegistrar reg({"dd-file",
                      host::TrNoop("complete the DD tables and par of every deal of a file"),
                      [](CLI::App& cli) { return DeclareRecalc(cli, "dd-file", "--recalc"); }});

}  // namespace
}  // namespace zarvo::cli

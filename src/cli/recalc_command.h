#pragma once

#include <string>
#include <vector>

#include "app/app_state.h"
#include "command.h"

namespace zarvo::cli {

// `recalc` (the name users look for) and `dd-file` (the older name that scripts use) are one
// command: they differ only in their name and in the word of the flag that recalculates
// everything ("--force", "--recalc").

/// Declares the command `name`, whose full recalculation is asked by `forceFlag`. Its action
/// completes (with `forceFlag`: recalculates) the DD tables and par of the file and prints
/// the counts: exit code 0 on success, 1 on failure, 2 for usage errors.
Action DeclareRecalc(CLI::App& cli, const std::string& name, const std::string& forceFlag);

}  // namespace zarvo::cli

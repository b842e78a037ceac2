#pragma once

#include <string>
#include <vector>

#include "app/app_state.h"

namespace zarvo::cli {

// `recalc` (the name users look for) and `dd-file` (the older name that scripts use) are one
// command: they differ only in their name and in the word of the flag that recalculates
// everything ("--force", "--recalc").

/// The --help text of the command `name` whose full recalculation is asked by `forceFlag`.
std::string RecalcUsage(const std::string& name, const std::string& forceFlag);

/// Completes (with `forceFlag`: recalculates) the DD tables and par of the file in args and
/// prints the counts. Exit code 0 on success, 1 on failure, 2 for usage errors.
int RunRecalc(const std::vector<std::string>& args, host::AppState& app, const std::string& name,
              const std::string& forceFlag);

}  // namespace zarvo::cli

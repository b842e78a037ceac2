#pragma once

#include <ostream>

namespace zarvo::cli {

/// The manual page zarvo-cli(1) in roff, written from the command table: every command's
/// synopsis, description, options and footer as its --help shows them.
void WriteManPage(std::ostream& out);

/// A bash completion script for zarvo-cli: the command names, then each command's flags.
void WriteBashCompletion(std::ostream& out);

}  // namespace zarvo::cli

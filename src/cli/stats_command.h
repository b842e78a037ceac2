#pragma once

// What the stats and filter commands share: the mark flags and turning them into marks.

#include <string>
#include <vector>

#include "analysis/filter_report.h"
#include "command.h"

namespace zarvo::cli {

/// --include K:V,... --exclude K:V,... --partner/--not-partner/--opp/--not-opp NAME.
struct MarkFlags {
  std::vector<std::string> include;
  std::vector<std::string> exclude;
  std::vector<std::string> partner;
  std::vector<std::string> notPartner;
  std::vector<std::string> opp;
  std::vector<std::string> notOpp;
};

void AddMarkFlags(CLI::App& cli, MarkFlags& flags);

/// Sets the marks of the flags (includes, excludes, then names) with the window's marking
/// rules. A category or value without a row is a usage error: the message is returned
/// ("" when all marks are set).
std::string ApplyMarks(const MarkFlags& flags, analysis::TFilterData& data);

}  // namespace zarvo::cli

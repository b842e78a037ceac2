/*
 * Turns the mark options of the statistics commands into marks on a filter. AddMarkFlags declares
 * comma-separated K:V lists and repeatable partner and opponent names. ApplyMarks sets up the
 * filter's storage, applies the Include marks, then the Exclude marks, then the name marks. It
 * returns the first error text, or an empty string when every mark was set.
 */
#include "stats_command.h"

#include <charconv>

#include "analysis/classification.h"

namespace zarvo::cli {

namespace {

std::vector<std::string> SplitCommas(const std::vector<std::string>& values) {
  std::vector<std::string> parts;
  for (const std::string& value : values) {
    size_t start = 0;
    // The <= lets the piece after the last comma be taken; empty pieces are dropped, so
    // "1:2,,3:4," gives "1:2" and "3:4".
    while (start <= value.size()) {
      const size_t end = std::min(value.find(',', start), value.size());
      if (end > start) parts.push_back(value.substr(start, end - start));
      start = end + 1;
    }
  }
  return parts;
}

bool ReadNumber(const std::string& text, int& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12x" and "" are refused, while "-1" is read.
  return ec == std::errc() && end == text.data() + text.size();
}

std::string SetMark(const std::string& mark, bool include, analysis::TFilterData& data) {
  const size_t colon = mark.find(':');
  int category = -1;
  int value = -1;
  if (colon == std::string::npos || !ReadNumber(mark.substr(0, colon), category) ||
      !ReadNumber(mark.substr(colon + 1), value)) {
    return "a mark is K:V (category and value numbers), not '" + mark + "'";
  }
  // Partners and opponents are marked only by name, so a numeric mark for either category is
  // refused even if Set would accept it.
  if (category == analysis::tfcPartners || category == analysis::tfcOpponents ||
      !data.Set(category, value, include)) {
    return "no row " + mark + " (categories 8 and 9 are marked by name; 40-43 have no rows)";
  }
  return "";
}

}  // namespace

void AddMarkFlags(CLI::App& cli, MarkFlags& flags) {
  cli.add_option("--include", flags.include, "mark values Include")->type_name("K:V,...");
  cli.add_option("--exclude", flags.exclude, "mark values Exclude")->type_name("K:V,...");
  cli.add_option("--partner", flags.partner, "include a partner")->type_name("NAME");
  cli.add_option("--not-partner", flags.notPartner, "exclude a partner")->type_name("NAME");
  cli.add_option("--opp", flags.opp, "include an opponent")->type_name("NAME");
  cli.add_option("--not-opp", flags.notOpp, "exclude an opponent")->type_name("NAME");
}

std::string ApplyMarks(const MarkFlags& flags, analysis::TFilterData& data) {
  // Storage is set up before any mark; an error returns at once, with the marks before it already
  // applied.
  data.SetupStorage();
  // All Include marks are set before any Exclude mark.
  for (const bool include : {true, false}) {
    for (const std::string& mark : SplitCommas(include ? flags.include : flags.exclude)) {
      const std::string error = SetMark(mark, include, data);
      if (!error.empty()) return error;
    }
  }
  const std::pair<const std::vector<std::string>*, std::pair<int, bool>> names[] = {
      {&flags.partner, {analysis::tfcPartners, true}},
      {&flags.notPartner, {analysis::tfcPartners, false}},
      {&flags.opp, {analysis::tfcOpponents, true}},
      {&flags.notOpp, {analysis::tfcOpponents, false}},
  };
  for (const auto& [list, mark] : names) {
    for (const std::string& name : *list) {
      // Names are applied in the order of the table above: partners, excluded partners, opponents,
      // excluded opponents.
      if (!data.SetName(mark.first, name, mark.second)) return "a name mark takes a name";
    }
  }
  return "";
}

}  // namespace zarvo::cli

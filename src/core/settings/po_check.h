#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "settings/po_catalogue.h"

namespace zarvo::settings {

/// What a translation file's check finds at one line.
enum class PoFindingKind { Malformed, Untranslated, Fuzzy, Stale, Mismatch, Duplicate };

struct PoFinding {
  PoFindingKind kind = PoFindingKind::Malformed;
  int line = 0;
  std::string text;  ///< the problem of a malformed line, else the English text and why
};

/// The (context, English) keys of a template.
using PoKeys = std::set<std::pair<std::string, std::string>>;
PoKeys KeysOf(const PoFile& file);

/// Checks a parsed translation file: its malformed lines, untranslated and fuzzy entries,
/// entries the template no longer has (only when a template is given), translations whose
/// placeholders or suit escapes differ from the English, seat letters longer than one
/// character, and repeated entries. In line order.
std::vector<PoFinding> CheckPo(const PoFile& file, const std::optional<PoKeys>& templateKeys);

/// "malformed", "untranslated", ...
const char* PoFindingName(PoFindingKind kind);

}  // namespace zarvo::settings

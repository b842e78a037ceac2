/*
 * Checks a parsed PO translation file and reports what it finds. KeysOf collects a template's
 * (context, English) pairs, and CheckPo can take them to flag stale entries. CheckPo first turns
 * the parser's problems into Malformed findings. It then walks the entries that have English text,
 * adding findings as it goes, and sorts them all by line.
 */
#include "settings/po_check.h"

#include <algorithm>

namespace zarvo::settings {

namespace {

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). For example "é" is two bytes
// but counts as one.
std::size_t Utf8Length(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

/// The entry's English as a PO string shows it: line breaks and tabs escaped.
std::string Quoted(const PoEntry& entry) {
  std::string text = "\"";
  for (const char c : entry.id) {
    if (c == '\n')
      text += "\\n";
    else if (c == '\r')
      text += "\\r";
    else if (c == '\t')
      text += "\\t";
    else
      text += c;
  }
  text += "\"";
  // A context goes before the quoted text, so the same English under two contexts can be told
  // apart.
  if (!entry.context.empty()) text = entry.context + " " + text;
  return text;
}

}  // namespace

PoKeys KeysOf(const PoFile& file) {
  PoKeys keys;
  for (const auto& entry : file.entries) {
    // An entry with empty English (the PO header) is skipped, and duplicates collapse in the set.
    if (!entry.id.empty()) keys.emplace(entry.context, entry.id);
  }
  return keys;
}

std::vector<PoFinding> CheckPo(const PoFile& file, const std::optional<PoKeys>& templateKeys) {
  std::vector<PoFinding> findings;
  for (const auto& problem : file.problems) {
    findings.push_back({PoFindingKind::Malformed, problem.line, problem.text});
  }
  PoKeys seen;
  for (const auto& entry : file.entries) {
    if (entry.id.empty()) continue;  // the header
    const auto add = [&](PoFindingKind kind, const std::string& why) {
      findings.push_back({kind, entry.line, Quoted(entry) + (why.empty() ? "" : ": " + why)});
    };
    // emplace answers false for a second entry with the same context and English.
    if (!seen.emplace(entry.context, entry.id).second) add(PoFindingKind::Duplicate, "");
    if (templateKeys && !templateKeys->count({entry.context, entry.id})) {
      add(PoFindingKind::Stale, "");
    }
    if (entry.fuzzy) add(PoFindingKind::Fuzzy, "");
    // Plural entries stop after the duplicate, stale and fuzzy checks.
    if (entry.plural) continue;
    if (entry.str.empty()) {
      add(PoFindingKind::Untranslated, "");
      continue;
    }
    if (const std::string why = TranslationMismatch(entry.id, entry.str); !why.empty()) {
      add(PoFindingKind::Mismatch, why);
    } else if (entry.context == "seat letter" && Utf8Length(entry.str) != 1) {
      add(PoFindingKind::Mismatch, "a seat letter must be one character");
    }
  }
  // stable_sort keeps the adding order within a line: malformed first, then duplicate, stale,
  // fuzzy, untranslated or mismatch.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const PoFinding& a, const PoFinding& b) { return a.line < b.line; });
  return findings;
}

const char* PoFindingName(PoFindingKind kind) {
  switch (kind) {
    case PoFindingKind::Malformed:
      return "malformed";
    case PoFindingKind::Untranslated:
      return "untranslated";
    case PoFindingKind::Fuzzy:
      return "fuzzy";
    case PoFindingKind::Stale:
      return "stale";
    case PoFindingKind::Mismatch:
      return "mismatch";
    case PoFindingKind::Duplicate:
      return "duplicate";
  }
  return "";
}

}  // namespace zarvo::settings

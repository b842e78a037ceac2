#pragma once

// Files of deals with their true double-dummy tables, one deal a line:
// deal<TAB>table<TAB>milliseconds. The deal is PBN text; the table is 20 hex digits,
// declarer North, East, South, West, each with clubs, diamonds, hearts, spades, no-trump;
// the milliseconds are some other solver's time for the whole table (optional). The tests
// and the benchmark read them; the library does not.

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zarvo::solver {

struct TableFileDeal {
  std::string deal;
  int table[5][4] = {};  ///< [strain spades..no-trump][declarer N..W], as ddTableResults
  double referenceMs = -1;  ///< -1 when the line has none
};

/// Reads one line; false when it is not of the form above.
inline bool ParseTableFileLine(const std::string& line, TableFileDeal& out) {
  const std::size_t tab1 = line.find('\t');
  if (tab1 == std::string::npos) return false;
  std::size_t tab2 = line.find('\t', tab1 + 1);
  const std::string table =
      line.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
  if (table.size() != 20) return false;
  static const int kStrain[5] = {3, 2, 1, 0, 4};  // clubs, diamonds, hearts, spades, no-trump
  for (int k = 0; k < 20; ++k) {
    const char c = table[k];
    const int tricks = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'D' ? c - 'A' + 10
                                                    : c >= 'a' && c <= 'd'   ? c - 'a' + 10
                                                                             : -1;
    if (tricks < 0) return false;
    out.table[kStrain[k % 5]][k / 5] = tricks;
  }
  out.deal = line.substr(0, tab1);
  out.referenceMs = -1;
  if (tab2 != std::string::npos) {
    const std::string ms = line.substr(tab2 + 1);
    char* end = nullptr;
    const double value = std::strtod(ms.c_str(), &end);
    if (end != ms.c_str()) out.referenceMs = value;
  }
  return true;
}

/// Every well-formed line of the file; `bad` counts the others (blank lines aside).
inline std::vector<TableFileDeal> ReadTableFile(const std::string& path, int* bad = nullptr) {
  std::vector<TableFileDeal> deals;
  std::ifstream in(path);
  std::string line;
  int rejected = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    TableFileDeal d;
    if (ParseTableFileLine(line, d))
      deals.push_back(std::move(d));
    else
      ++rejected;
  }
  if (bad) *bad = rejected;
  return deals;
}

}  // namespace zarvo::solver

// The engine against double-dummy tables and par scores that other programs wrote into
// real PBN files. Reads the files with a small parser of its own; records it cannot read
// with confidence are skipped. The deals are many, so the test solves an even sample of
// them, one library batch by default: ZARVO_CORPUS_DEALS=N, or "all" for every one. The
// files are all read and cross-checked, and par is checked on all.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pbn_deal.h"
#include "zarvo_solver.h"

namespace {

namespace fs = std::filesystem;
using zarvo::solver::Holding;

struct Record {
  std::string file;
  std::string deal;
  std::string dealer;
  std::string vulnerable;
  std::string optimumScore;
  int table[5][4];  // library order: [strain spades..no-trump][seat N..W]; -1 unknown
};

int StrainIndex(const std::string& s) {
  if (s == "NT" || s == "N") return 4;
  if (s == "S") return 0;
  if (s == "H") return 1;
  if (s == "D") return 2;
  if (s == "C") return 3;
  return -1;
}

// All 20 cells known. A table of zeros is a placeholder some exporters write for deals
// they did not solve, not a table.
bool Complete(const Record& r) {
  int sum = 0;
  for (auto& strain : r.table)
    for (int t : strain) {
      if (t < 0 || t > 13) return false;
      sum += t;
    }
  return sum > 0;
}

std::vector<Record> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {  // LF, CRLF or a bare CR
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  lines.push_back(line);

  // A game ends at a blank line or when a second Board or Deal tag shows up; its Dealer
  // and Vulnerable usually come before its Deal.
  std::vector<Record> records;
  Record current{};
  bool hasDeal = false, hasBoard = false, any = false;
  auto flush = [&] {
    if (hasDeal && Complete(current)) records.push_back(current);
    current = Record{};
    std::memset(current.table, -1, sizeof(current.table));
    current.file = path.filename().string();
    hasDeal = hasBoard = any = false;
  };
  flush();
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string l = lines[i];
    if (l.size() >= 3 && (unsigned char)l[0] == 0xEF) l = l.substr(3);  // byte-order mark
    if (l.find_first_not_of(" \t") == std::string::npos) {
      if (any) flush();
      continue;
    }
    if (l[0] != '[') continue;
    size_t space = l.find(' '), q1 = l.find('"'), q2 = l.rfind('"');
    if (space == std::string::npos || q1 == std::string::npos || q2 <= q1) continue;
    const std::string tag = l.substr(1, space - 1), value = l.substr(q1 + 1, q2 - q1 - 1);
    if ((tag == "Deal" && hasDeal) || (tag == "Board" && hasBoard)) flush();
    any = true;
    if (tag == "Board") {
      hasBoard = true;
    } else if (tag == "Deal") {
      current.deal = value;
      hasDeal = true;
    } else if (tag == "Dealer") {
      current.dealer = value;
    } else if (tag == "Vulnerable") {
      current.vulnerable = value;
    } else if (tag == "OptimumScore") {
      current.optimumScore = value;
    } else if (tag == "DoubleDummyTricks" && value.size() == 20) {
      // Declarers North, South, East, West; strains no-trump, spades, hearts, diamonds, clubs.
      static const int kSeats[4] = {0, 2, 1, 3};
      static const int kStrains[5] = {4, 0, 1, 2, 3};
      for (int k = 0; k < 20; ++k) {
        const char c = char(std::tolower(static_cast<unsigned char>(value[k])));
        const int t = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'd' ? c - 'a' + 10 : -1;
        if (t < 0) break;
        current.table[kStrains[k % 5]][kSeats[k / 5]] = t;
      }
    } else if (tag == "OptimumResultTable") {
      // Rows "SEAT STRAIN TRICKS" in any order until the next tag or a blank line.
      for (size_t j = i + 1; j < lines.size() && !lines[j].empty() && lines[j][0] != '['; ++j) {
        std::istringstream row(lines[j]);
        std::string seat, strain;
        int tricks = -1;
        if (!(row >> seat >> strain >> tricks) || seat.size() != 1) continue;
        const int s = zarvo::solver::SeatOf(seat[0]), d = StrainIndex(strain);
        if (s >= 0 && d >= 0 && tricks >= 0 && tricks <= 13) current.table[d][s] = tricks;
      }
    }
  }
  flush();
  return records;
}

std::vector<Record> ReadCorpus() {
  std::vector<Record> all;
  const fs::path dir = fs::path(ZARVO_CORPUS_DIR) / "pbn";
  if (!fs::is_directory(dir)) return all;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".pbn") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files)
    for (auto& r : ReadFile(f)) all.push_back(std::move(r));
  return all;
}

// The deal's cards in a form that ignores how the text was written.
std::string DealKey(const std::string& text, bool& ok) {
  Holding hands[4][4];
  ok = zarvo::solver::ParsePbnDeal(text.c_str(), int(text.size()), hands) == 1;
  std::string key;
  int cards = 0;
  for (auto& hand : hands)
    for (Holding h : hand) {
      key += std::to_string(h) + ",";
      for (Holding c = h; c; c &= Holding(c - 1)) ++cards;
    }
  ok = ok && cards == 52;
  return key;
}

// One hand-record program wrote tables in which every count below seven reads 1 (both its
// tags agree, so they are read right). Even a lopsided real table has far fewer ones.
bool LooksLikeDoubleDummyTable(const Record& r) {
  int ones = 0;
  for (const auto& strain : r.table)
    for (int tricks : strain) ones += tricks == 1;
  return ones < 10;
}

class CorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(fs::path(ZARVO_CORPUS_DIR) / "pbn")) GTEST_SKIP() << "no corpus";
  }
};

TEST_F(CorpusTest, TablesAgreeWithOtherProgramsOnTheDistinctDeals) {
  std::map<std::string, const Record*> distinct;
  std::map<std::string, int> broken;
  const auto records = ReadCorpus();
  for (const auto& r : records) {
    bool ok;
    std::string key = DealKey(r.deal, ok);
    if (!ok) continue;
    if (!LooksLikeDoubleDummyTable(r)) {
      ++broken[r.file];
      continue;
    }
    auto [it, added] = distinct.emplace(key, &r);
    if (!added) {
      EXPECT_EQ(std::memcmp(it->second->table, r.table, sizeof(r.table)), 0)
          << "two files disagree on " << r.deal;
    }
  }
  for (const auto& [file, count] : broken)
    std::printf("%s: %d tables left out, not double-dummy\n", file.c_str(), count);
  // 638 distinct deals carry a real table.
  ASSERT_EQ(distinct.size(), 638u) << "the corpus carries 638 real tables";
  std::printf("%zu distinct deals with a table\n", distinct.size());

  // A spread of one library batch by default; ZARVO_CORPUS_DEALS=N or "all" for more.
  size_t wanted = ZARVO_MAX_TABLES;
  if (const char* env = std::getenv("ZARVO_CORPUS_DEALS"))
    wanted = std::string(env) == "all" ? distinct.size() : std::strtoul(env, nullptr, 10);
  if (wanted == 0) return;
  std::vector<const Record*> sample;
  const size_t step = std::max<size_t>(1, distinct.size() / std::max<size_t>(1, wanted));
  size_t index = 0;
  for (const auto& [key, r] : distinct)
    if (index++ % step == 0 && sample.size() < wanted) sample.push_back(r);

  SetMaxThreads(0);
  for (size_t first = 0; first < sample.size(); first += ZARVO_MAX_TABLES) {
    ddTableDealsPBN deals{};
    deals.noOfTables = int(std::min<size_t>(ZARVO_MAX_TABLES, sample.size() - first));
    for (int i = 0; i < deals.noOfTables; ++i)
      std::snprintf(deals.deals[i].cards, sizeof(deals.deals[i].cards), "%s",
                    sample[first + i]->deal.c_str());
    ddTablesRes results{};
    ASSERT_EQ(CalcAllTablesPBN(&deals, -1, nullptr, &results, nullptr), 1);
    for (int i = 0; i < deals.noOfTables; ++i) {
      const Record& r = *sample[first + i];
      for (int strain = 0; strain < 5; ++strain)
        for (int seat = 0; seat < 4; ++seat)
          EXPECT_EQ(results.results[i].resTable[strain][seat], r.table[strain][seat])
              << r.file << " " << r.deal << " strain " << strain << " seat " << seat;
    }
  }
}

// OptimumScore comes as "NS 420", "EW 140" or "NS 6N; +990" (the number after the
// semicolon from North-South's view).
bool ParScoreOf(const std::string& text, int& score) {
  if (text.size() < 4) return false;
  const size_t semicolon = text.find(';');
  try {
    if (semicolon != std::string::npos) {
      score = std::stoi(text.substr(semicolon + 1));
      return true;
    }
    const std::string side = text.substr(0, 2);
    if (side != "NS" && side != "EW") return false;
    score = std::stoi(text.substr(3));
    if (side == "EW") score = -score;
    return true;
  } catch (...) {
    return false;
  }
}

int VulnerableCode(std::string v) {
  for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (v == "none" || v == "love" || v == "-" || v.empty()) return 0;
  if (v == "all" || v == "both") return 1;
  if (v == "ns") return 2;
  if (v == "ew") return 3;
  return -1;
}

TEST_F(CorpusTest, ParAgreesWithTheOptimumScores) {
  int checked = 0;
  for (const auto& r : ReadCorpus()) {
    int expected;
    const int vul = VulnerableCode(r.vulnerable);
    const int dealer = r.dealer.size() == 1 ? zarvo::solver::SeatOf(r.dealer[0]) : -1;
    if (!ParScoreOf(r.optimumScore, expected) || vul < 0 || dealer < 0) continue;
    ddTableResults table;
    std::memcpy(table.resTable, r.table, sizeof(table.resTable));
    parResultsDealer par;
    ASSERT_EQ(DealerPar(&table, &par, dealer, vul), 1);
    EXPECT_EQ(par.score, expected) << r.file << " " << r.deal << " " << r.optimumScore << " dealer "
                                   << r.dealer << " vul " << r.vulnerable;
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace

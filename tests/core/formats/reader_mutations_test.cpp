// Real files changed the way files get changed on their way to a user: re-encoded, given
// other line ends, reordered, cut short or joined. The readers must give the same deals, or
// fewer with messages, and never fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "formats/lin_reader.h"
#include "formats/pbn_reader.h"
#include "formats/text_encoding.h"

namespace zarvo::formats {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(ZARVO_CORPUS_DIR);

/// The tags that say which deal was read and how it went; the rest (comments, tables)
/// follow the same paths.
constexpr const char* kKeyTags[] = {"Board",    "Deal",     "Dealer", "Vulnerable", "Auction",
                                    "Contract", "Declarer", "Result", "Play",       "North"};

/// One deal as the signature of its key tags.
class Signatures : public DealSink {
 public:
  void SetValue(int id, const std::string& tag, const std::string& value) override {
    if (std::find(std::begin(kKeyTags), std::end(kKeyTags), tag) != std::end(kKeyTags)) {
      m_deals[id][tag] = value;
    } else {
      m_deals[id];
    }
  }
  void UpdateEarlier(int id, const std::string& column, const std::string& value) override {
    m_deals[id][column] = value;
  }
  std::vector<std::string> InOrder() const {
    std::vector<std::string> out;
    for (const auto& [id, tags] : m_deals) {
      std::string text;
      for (const auto& [tag, value] : tags) text += tag + "=" + value + "\n";
      out.push_back(text);
    }
    return out;
  }

 private:
  std::map<int, std::map<std::string, std::string>> m_deals;
};

struct Reading {
  std::vector<std::string> deals;
  ReadResult result;
};

class ReaderMutations : public testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kCorpus / "pbn")) GTEST_SKIP() << "no corpus at " << kCorpus;
    m_dir = fs::temp_directory_path() /
            ("zarvo_mutations_" + std::to_string(std::random_device{}()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    if (!m_dir.empty()) fs::remove_all(m_dir);
  }

  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  /// Writes the bytes as a file of the temporary folder and reads it as the program does.
  Reading ReadPbn(const std::string& bytes) {
    const fs::path path = m_dir / "mutated.pbn";
    std::ofstream(path, std::ios::binary) << bytes;
    Reading reading;
    Signatures sink;
    PbnReader reader(sink, "mutated.pbn", 1);
    const auto lines = ReadTextFileLines(path);
    EXPECT_TRUE(lines.has_value());
    reader.Read(lines.value_or(std::vector<std::string>{}));
    reading.result = reader.Result();
    reading.deals = sink.InOrder();
    return reading;
  }

  Reading ReadLinBytes(const std::string& bytes) {
    const fs::path path = m_dir / "mutated.lin";
    std::ofstream(path, std::ios::binary) << bytes;
    Reading reading;
    Signatures sink;
    const auto text = LoadLinText(path.string());
    EXPECT_TRUE(text.has_value());
    LinSource source;
    source.fileName = "mutated.lin";
    source.date = "2000.01.01";
    reading.result = ReadLin(text.value_or(""), source, sink);
    reading.deals = sink.InOrder();
    return reading;
  }

  /// The files of one format with the reader for it.
  struct Format {
    const char* folder;
    std::vector<std::string> files;
    Reading (ReaderMutations::*read)(const std::string& bytes);
  };
  std::vector<Format> Formats() const;

  fs::path m_dir;
};

/// The text with every line end written as the given one.
std::string WithLineEnds(const std::string& text, std::string_view end) {
  std::string out;
  for (const std::string& line : SplitLines(text)) {
    out += line;
    out += end;
  }
  return out;
}

/// UTF-8 text as Windows-1252 bytes; nothing when a character has no place in the code page.
std::optional<std::string> ToWindows1252(const std::string& utf8) {
  std::map<char32_t, char> back;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string one = Windows1252ToUtf8(std::string(1, static_cast<char>(b)));
    char32_t cp;
    DecodeUtf8At(one, 0, cp);
    back[cp] = static_cast<char>(b);
  }
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp;
    pos += DecodeUtf8At(utf8, pos, cp);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (const auto it = back.find(cp); it != back.end()) {
      out += it->second;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

/// The PBN blocks of a file (deals, and the header before the first), blank lines apart.
std::vector<std::string> Blocks(const std::string& text) {
  std::vector<std::string> blocks(1);
  for (const std::string& line : SplitLines(text)) {
    if (line.find_first_not_of(" \t") == std::string::npos) {
      if (!blocks.back().empty()) blocks.emplace_back();
    } else {
      blocks.back() += line + "\n";
    }
  }
  if (blocks.back().empty()) blocks.pop_back();
  return blocks;
}

// Files of many producers: Windows-1252 and UTF-8, CR LF and LF, byte-order marks,
// inheritance, unclosed comments, notes and commentary.
constexpr const char* kPbnFiles[] = {
    "MALFORMED_ffb_magiccontest_handedited_latin1.pbn",
    "MALFORMED_hash_inheritance_custom_tags.pbn",
    "MALFORMED_nov22_match_unclosed_comment.pbn",
    "MALFORMED_spec_example_plus_illegal_auction.pbn",
    "bigdeal_396deals_bcalc_dd_bom_crlf.pbn",
    "camrose2024_bridgecomposer_crlf_dd.pbn",
    "cavendish2004_topPairs2001_alerts_notes.pbn",
    "ffb_magiccontest_2022_s1_latin1_scoretables_dd.pbn",
    "realbridge_sample_2deals_dd_inherit.pbn",
    "wbtc2015_swe_pol_lin2pbn_diagram_comments.pbn",
};

constexpr const char* kLinFiles[] = {
    "vugraph_usbf2010_sf_seg4.lin",
    "vugraph_wbtc2015_swe_pol_crlf_cr.lin",
    "teammatch_17360_mojibake_utf8.lin",
    "ffb_2022_s1_dealset_latin1.lin",
    "robot_hands_multiline_alert_explanations.lin",
};

std::vector<ReaderMutations::Format> ReaderMutations::Formats() const {
  return {{"pbn", {std::begin(kPbnFiles), std::end(kPbnFiles)}, &ReaderMutations::ReadPbn},
          {"lin", {std::begin(kLinFiles), std::end(kLinFiles)}, &ReaderMutations::ReadLinBytes}};
}

TEST_F(ReaderMutations, EncodingsAndLineEndsReadTheSameDeals) {
  int recoded = 0;
  for (const Format& format : Formats()) {
    for (const std::string& name : format.files) {
      SCOPED_TRACE(name);
      const std::string bytes = Bytes(kCorpus / format.folder / name);
      const Reading original = (this->*format.read)(bytes);
      ASSERT_GT(original.deals.size(), 0u);
      const std::string utf8 = DecodeText(bytes);
      std::vector<std::string> variants = {utf8, "\xEF\xBB\xBF" + utf8, WithLineEnds(utf8, "\r\n"),
                                           WithLineEnds(utf8, "\n"), WithLineEnds(utf8, "\r")};
      if (const auto cp1252 = ToWindows1252(utf8); cp1252 && !IsValidUtf8(*cp1252)) {
        variants.push_back(*cp1252);
        ++recoded;
      }
      for (const std::string& variant : variants) {
        const Reading mutated = (this->*format.read)(variant);
        EXPECT_EQ(mutated.deals, original.deals);
        EXPECT_EQ(mutated.result.messages.size(), original.result.messages.size());
      }
    }
  }
  // The Windows-1252 files, and UTF-8 ones whose characters the code page holds.
  EXPECT_GE(recoded, 4);
}

TEST_F(ReaderMutations, PbnReorderedAndJoinedFilesReadTheSameDeals) {
  int reorderedFiles = 0;
  for (const char* name : kPbnFiles) {
    SCOPED_TRACE(name);
    const std::string text = DecodeText(Bytes(kCorpus / "pbn" / name));
    const Reading original = ReadPbn(text);

    // Joined with itself, with and without a blank line between: every deal twice. A file
    // that opens with a game without cards (a header of other tags) makes that game the next
    // table of the board before it, by design.
    if (original.deals.front().find("Deal=") == std::string::npos) continue;
    for (const std::string& junction : {std::string(), std::string("\n\n")}) {
      std::string first = text;
      while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
      const Reading joined = ReadPbn(first + "\n" + junction + text);
      std::vector<std::string> twice = original.deals;
      twice.insert(twice.end(), original.deals.begin(), original.deals.end());
      EXPECT_EQ(joined.deals, twice) << "junction \"" << junction << "\"";
    }

    // Deals in the reverse order: the same deals. Files whose games lean on the game before
    // ("#" values, a second table giving only what differs) read otherwise by design.
    std::vector<std::string> blocks = Blocks(text);
    if (text.find("\"#") != std::string::npos ||
        (blocks.size() != original.deals.size() && blocks.size() != original.deals.size() + 1)) {
      continue;
    }
    std::reverse(blocks.begin() + 1, blocks.end());
    std::string reordered;
    for (const std::string& block : blocks) reordered += block + "\n";
    Reading mutated = ReadPbn(reordered);
    std::vector<std::string> expected = original.deals;
    std::sort(expected.begin(), expected.end());
    std::sort(mutated.deals.begin(), mutated.deals.end());
    EXPECT_EQ(mutated.deals, expected);
    ++reorderedFiles;
  }
  EXPECT_GE(reorderedFiles, 4);
}

TEST_F(ReaderMutations, TruncatedFilesKeepTheDealsBeforeTheCut) {
  for (const Format& format : Formats()) {
    for (const std::string& name : format.files) {
      SCOPED_TRACE(name);
      const std::string bytes = Bytes(kCorpus / format.folder / name);
      const Reading original = (this->*format.read)(bytes);
      for (const double at : {0.1, 0.37, 0.5, 0.93, 0.999}) {
        const Reading cut =
            (this->*format.read)(bytes.substr(0, static_cast<std::size_t>(bytes.size() * at)));
        ASSERT_LE(cut.deals.size(), original.deals.size()) << at;
        // The last deal read may be the one cut; all before it are whole.
        for (std::size_t i = 0; i + 1 < cut.deals.size(); ++i) {
          EXPECT_EQ(cut.deals[i], original.deals[i]) << at << " deal " << i + 1;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zarvo::formats

#pragma once

// A large PBN file for the Player table benchmarks: the corpus's PBN files whose deals all
// carry their DD tables, written one after the other (again and again). Files without
// tables would turn the run into a benchmark of the solver alone.

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace zarvo::bench {

// The corpus files one after the other until `deals` deals; the deal count written.
inline int MergeCorpusFiles(const std::filesystem::path& corpus,
                            const std::filesystem::path& target, int deals) {
  std::vector<std::string> texts;
  std::vector<int> counts;
  for (const auto& entry : std::filesystem::directory_iterator(corpus / "pbn")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".pbn" || name.rfind("MALFORMED", 0) == 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    auto occurrences = [&content](const char* tag) {
      int count = 0;
      for (size_t at = content.find(tag); at != std::string::npos; at = content.find(tag, at + 1))
        ++count;
      return count;
    };
    const int count = occurrences("[Deal ");
    if (count == 0 || occurrences("[OptimumResultTable ") < count) continue;
    texts.push_back(content);
    counts.push_back(count);
  }
  std::ofstream out(target, std::ios::binary);
  int written = 0;
  while (written < deals && !texts.empty()) {
    for (size_t k = 0; k < texts.size() && written < deals; ++k) {
      out << texts[k] << "\n\n";
      written += counts[k];
    }
  }
  return written;
}

/// A merged file in a fresh folder of the temporary folder.
struct MergedCorpus {
  std::filesystem::path folder;
  std::filesystem::path pbn;  ///< folder / "merged.pbn"
  int deals = 0;              ///< 0: the corpus had no file to merge (said on standard output)
};

/// Makes the folder `name` in the temporary folder afresh and merges the corpus files into
/// its "merged.pbn" until `deals` deals.
inline MergedCorpus MergeCorpusInTemp(const std::filesystem::path& corpus, const char* name,
                                      int deals) {
  MergedCorpus merged;
  merged.folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(merged.folder);
  std::filesystem::create_directories(merged.folder);
  merged.pbn = merged.folder / "merged.pbn";
  merged.deals = MergeCorpusFiles(corpus, merged.pbn, deals);
  if (merged.deals == 0) std::printf("no corpus files in %s\n", corpus.string().c_str());
  return merged;
}

}  // namespace zarvo::bench

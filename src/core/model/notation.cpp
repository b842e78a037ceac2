/*
 * Builds Notation values: ForLanguage keeps the English words and swaps in one language's honour
 * letters, and EnglishNotation returns a single static instance created on first call.
 */
#include "model/notation.h"

namespace zarvo::model {

Notation Notation::ForLanguage(int language) {
  Notation n;
  n.language = language;
  n.honourLetters = HonourLetters(language);
  return n;
}

const Notation& EnglishNotation() {
  static const Notation english;
  return english;
}

std::string HonourLetters(int language) {
  static const std::array<const char*, 10> kLetters{"JQKA", "BDKE", "kDKE", "VDR1", "kDKE",
                                                    "BDKA", "JQKA", "JQKA", "JQKA", "BVHA"};
  if (language < 0 || language >= static_cast<int>(kLetters.size())) return "JQKA";
  return kLetters[language];
}

}  // namespace zarvo::model

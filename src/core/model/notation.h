#pragma once

#include <array>
#include <string>

namespace zarvo::model {

/// The words and letters the bridge writers take from the current language: the pass word,
/// seat letters and names, and the honour letters of the cards. The defaults are English.
/// AppState keeps the current one; functions that write or read these texts take it as a
/// trailing parameter that defaults to EnglishNotation().
struct Notation {
  /// Number of the language in the language list (0 = English - US).
  int language = 0;
  std::string passWord = "Pass";
  std::array<std::string, 4> seatLetters{"N", "E", "S", "W"};
  std::array<std::string, 4> seatNames{"North", "East", "South", "West"};
  /// Jack, queen, king and ace, one byte each (case matters: Norwegian jack is "k").
  std::string honourLetters = "JQKA";

  /// English words with the honour letters of the given language.
  static Notation ForLanguage(int language);
};

/// The English notation, shared and immutable.
const Notation& EnglishNotation();

/// Honour letters (jack, queen, king, ace) of a language by its number; "JQKA" for every
/// language after the tenth and for numbers outside the list.
std::string HonourLetters(int language);

/// Language numbers the notation cares about.
enum : int {
  kLangEnglish = 0,
  kLangFrench = 3,
  kLangGerman = 5,
  kLangItalian = 7,
  kLangDutch = 9,
  kLangSpanish = 10,
  kLangPortuguese = 11,
  kLangHungarian = 22,
};

}  // namespace zarvo::model

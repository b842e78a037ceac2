#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace zarvo::host {

/// Finds the translation of an English text, told apart by an optional context.
/// The catalogue of the current language implements it (settings/po_catalogue.h).
class Translator {
 public:
  virtual ~Translator() = default;
  /// The translation, or nothing when the text has none (it then stays English).
  virtual const std::string* Find(std::string_view context, std::string_view english) const = 0;
};

/// Makes `translator` the one every Tr() consults; nothing means English. The program
/// runs its windows on one thread, and the translator is swapped only between texts.
void SetTranslator(std::shared_ptr<const Translator> translator);
/// The translator Tr() consults now (nothing when English).
std::shared_ptr<const Translator> CurrentTranslator();

/// A user-visible text in the current language. The English text is the key;
/// texts with values take placeholders "%1".."%9" (see Fill).
std::string Tr(std::string_view english);
/// As Tr(english), for a text whose translation depends on where it is used
/// ("seat letter", "N").
std::string Tr(std::string_view context, std::string_view english);

/// Marks a constant for translation without translating it (it is translated where it
/// is shown, with Tr()).
constexpr const char* TrNoop(const char* english) { return english; }

/// Replaces "%1".."%9" in `text` by values[0..8]; placeholders without a value stay.
/// Values are inserted once: a "%2" inside the first value is not replaced again.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace zarvo::host

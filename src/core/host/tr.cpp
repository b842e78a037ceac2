/*
 * Keeps the translator Tr() consults in one static shared_ptr that SetTranslator replaces. Tr
 * falls back to the English text when no translator is set or it has no entry, and Fill puts
 * values into the "%n" placeholders of the result.
 */
#include "host/tr.h"

#include <vector>

namespace zarvo::host {

namespace {

std::shared_ptr<const Translator>& Current() {
  // A function-local static is built on first use, so it exists before any caller reaches it.
  static std::shared_ptr<const Translator> current;
  return current;
}

}  // namespace

void SetTranslator(std::shared_ptr<const Translator> translator) {
  Current() = std::move(translator);
}

std::shared_ptr<const Translator> CurrentTranslator() {
  return Current();
}

std::string Tr(std::string_view english) {
  return Tr(std::string_view(), english);
}

std::string Tr(std::string_view context, std::string_view english) {
  if (const auto& translator = Current()) {
    if (const std::string* found = translator->Find(context, english)) return *found;
  }
  return std::string(english);
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
  const std::vector<std::string_view> list(values);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a single digit 1..9 after '%' is a placeholder. "%0" and numbers beyond the values are
    // copied unchanged: Fill("%1 of %2", {"3"}) gives "3 of %2".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
      if (index < list.size()) {
        out += list[index];
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace zarvo::host

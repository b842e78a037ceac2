/*
 * Builds, once, the table that ties each options-file key to a TOption field. Each TOptionKey
 * holds its section, key and kind, a function giving the field as INI text, and a function reading
 * raw text into the field that returns false when the text is rejected. DDCardsOn and LastPlayed
 * carry no read function. FindOptionKey searches the table by a "Section.Key" name.
 */
#include "settings/option_keys.h"

#include <climits>

#include "settings/ini_file.h"

namespace zarvo::settings {

namespace {

using Keys = std::vector<TOptionKey>;

// `field` is a generic lambda giving the member of a TOption, const or not.
template <class Field>
void AddBool(Keys& keys, const std::string& section, const std::string& key, Field field) {
  // Booleans are always accepted: whatever IniToBool makes of the text is stored.
  keys.push_back({section, key, TOptionKind::Boolean,
                  [field](const TOption& o) { return BoolToIni(field(o)); },
                  [field](TOption& o, std::string_view raw) {
                    field(o) = IniToBool(raw);
                    return true;
                  }});
}

/// An integer that keeps its value when the text does not read or lies outside
/// [low, high]: an out-of-range scheme or card style would index past their tables.
template <class Field>
void AddInt(Keys& keys, const std::string& section, const std::string& key, Field field,
            int low = INT_MIN, int high = INT_MAX, TOptionKind kind = TOptionKind::Integer) {
  keys.push_back({section, key, kind,
                  [field](const TOption& o) { return std::to_string(field(o)); },
                  [field, low, high](TOption& o, std::string_view raw) {
                    // Example: BackgroundColor read as "9" fails the 0-6 check, so the field keeps
                    // its earlier value (6 by default) and the call reports false.
                    const auto value = IniToInt(raw);
                    if (!value || *value < low || *value > high) return false;
                    field(o) = *value;
                    return true;
                  }});
}

// AddText always puts the key in section Options.
void AddText(Keys& keys, const std::string& key, std::string TOption::*field) {
  keys.push_back({"Options", key, TOptionKind::Text, [field](const TOption& o) { return o.*field; },
                  [field](TOption& o, std::string_view raw) {
                    // The raw text is stored as is, blanks included.
                    o.*field = std::string(raw);
                    return true;
                  }});
}

void AddList(Keys& keys, const std::string& section, tOptArray TOption::*list) {
  for (int i = 0; i < 8; ++i) {
    // One key per entry, "0" to "7", all in the list's own section.
    keys.push_back({section, std::to_string(i), TOptionKind::ListEntry,
                    [list, i](const TOption& o) { return (o.*list)[i]; },
                    [list, i](TOption& o, std::string_view raw) {
                      (o.*list)[i] = (raw.empty() || raw == " ") ? "-" : std::string(raw);
                      return true;
                    }});
  }
}

Keys BuildKeys() {
  Keys k;
  const std::string opt = "Options";
  // The order of these calls is the order of the table that OptionKeys returns.
  AddBool(
      k, opt, "AskFileExt", [](auto& o) -> auto& { return o.AskFileExt; });
  AddBool(
      k, opt, "AutoPlay", [](auto& o) -> auto& { return o.AutoPlay; });
  AddInt(
      k, opt, "BackColor", [](auto& o) -> auto& { return o.BackColor; }, INT_MIN, INT_MAX,
      TOptionKind::Colour);
  AddInt(
      k, opt, "BackgroundColor", [](auto& o) -> auto& { return o.BackgroundColor; }, 0, 6);
  AddInt(
      k, opt, "BottomSeat", [](auto& o) -> auto& { return o.BottomSeat; });
  AddInt(
      k, opt, "CardStyle", [](auto& o) -> auto& { return o.CardStyle; }, 0, 3);
  // DDCardsOn mirrors ShowDDBidding on write and has a null read function, so its text never
  // changes the record through this table.
  k.push_back({opt, "DDCardsOn", TOptionKind::Boolean,
               [](const TOption& o) { return BoolToIni(o.ShowDDBidding); }, nullptr});
  AddBool(
      k, opt, "DisplayHCP", [](auto& o) -> auto& { return o.DisplayHCP; });
  AddText(k, "DownloadFolder", &TOption::DownloadFolder);
  AddInt(
      k, opt, "DownloadPeriod", [](auto& o) -> auto& { return o.DownloadPeriod; });
  AddText(k, "FixedPlayer", &TOption::FixedPlayer);
  AddText(k, "HonorLetters", &TOption::HonorLetters);
  AddText(k, "InitDir", &TOption::InitDir);
  AddText(k, "Language", &TOption::Language);
  // LastPlayed is likewise write-only here.
  k.push_back({opt, "LastPlayed", TOptionKind::DateTime,
               [](const TOption& o) { return DateTimeToIni(o.LastPlayed); }, nullptr});
  k.push_back({opt, "LastUpdateCheck", TOptionKind::DateTime,
               [](const TOption& o) { return DateTimeToIni(o.LastUpdateCheck); },
               [](TOption& o, std::string_view raw) {
                 const auto value = IniToDateTime(raw);
                 // An unreadable date leaves LastUpdateCheck as it was and reports false.
                 if (value) o.LastUpdateCheck = *value;
                 return value.has_value();
               }});
  AddBool(
      k, opt, "MonthName", [](auto& o) -> auto& { return o.MonthName; });
  AddText(k, "Nomsg", &TOption::Nomsg);
  AddBool(
      k, opt, "NonDDPlayRed", [](auto& o) -> auto& { return o.NonDDPlayRed; });
  AddBool(
      k, opt, "SaveFilters", [](auto& o) -> auto& { return o.SaveFilters; });
  AddBool(
      k, opt, "ShowComments", [](auto& o) -> auto& { return o.ShowComments; });
  AddBool(
      k, opt, "ShowDDBidding", [](auto& o) -> auto& { return o.ShowDDBidding; });
  AddBool(
      k, opt, "ShowHeader", [](auto& o) -> auto& { return o.ShowHeader; });
  AddBool(
      k, opt, "Show4Hands", [](auto& o) -> auto& { return o.Show4Hands; });
  AddBool(
      k, opt, "SlidingCards", [](auto& o) -> auto& { return o.SlidingCards; });
  AddBool(
      k, opt, "WestArea", [](auto& o) -> auto& { return o.WestArea; });
  AddBool(
      k, opt, "Zooming", [](auto& o) -> auto& { return o.Zooming; });

  for (int i = 0; i < kZoomCount; ++i) {
    // Zoom values take any integer; i is captured by value so each entry keeps its own index.
    AddInt(
        k, "ScreenSize",
        std::string(kZoomKeys[i]), [i](auto& o) -> auto& { return o.ScreenSize[i]; });
  }
  // Window rectangles use their own kind and text encoding, so they are added directly rather than
  // through AddInt.
  for (int i = 0; i < kWindowCount; ++i) {
    k.push_back({"Windows", std::string(kWindowKeys[i]), TOptionKind::Rect,
                 [i](const TOption& o) { return RectToIni(o.Windows[i]); },
                 [i](TOption& o, std::string_view raw) {
                   // Whatever IniToRect gives is stored and the read always succeeds.
                   o.Windows[i] = IniToRect(raw);
                   return true;
                 }});
  }

  const std::string pr = "Printing";
  AddBool(
      k, pr, "DD", [](auto& o) -> auto& { return o.Printing.DD; });
  AddBool(
      k, pr, "Bids", [](auto& o) -> auto& { return o.Printing.Bids; });
  AddBool(
      k, pr, "Plays", [](auto& o) -> auto& { return o.Printing.Plays; });
  AddBool(
      k, pr, "Info", [](auto& o) -> auto& { return o.Printing.Info; });
  AddBool(
      k, pr, "ShowHCP", [](auto& o) -> auto& { return o.Printing.ShowHCP; });
  AddBool(
      k, pr, "JustNS", [](auto& o) -> auto& { return o.Printing.JustNS; });
  AddBool(
      k, pr, "4Colors", [](auto& o) -> auto& { return o.Printing.FourColors; });
  AddBool(
      k, pr, "Names", [](auto& o) -> auto& { return o.Printing.Names; });
  AddBool(
      k, pr, "IDNo", [](auto& o) -> auto& { return o.Printing.IDNo; });

  // The five lists add 40 keys, eight per section.
  AddList(k, "BBONames", &TOption::BBONames);
  AddList(k, "ACBLNos", &TOption::ACBLNos);
  AddList(k, "RecentFiles", &TOption::RecentFiles);
  AddList(k, "ClubGames", &TOption::ClubGames);
  AddList(k, "NightGames", &TOption::NightGames);
  return k;
}

}  // namespace

const std::vector<TOptionKey>& OptionKeys() {
  // The function-local static is built on the first call, with thread-safe initialisation, and
  // never changes afterwards, so returned entry pointers stay valid.
  static const Keys keys = BuildKeys();
  return keys;
}

const TOptionKey* FindOptionKey(std::string_view name) {
  std::string_view section = "Options";
  std::string_view key = name;
  // The text before the first dot names the section: "Printing.4Colors" finds section Printing,
  // key 4Colors, while "zooming" finds Options/Zooming.
  if (const auto dot = name.find('.'); dot != std::string_view::npos) {
    section = name.substr(0, dot);
    key = name.substr(dot + 1);
  }
  for (const auto& entry : OptionKeys()) {
    // Linear search with ASCII case folding on both parts; nullptr when no entry matches.
    if (EqualsNoCase(entry.section, section) && EqualsNoCase(entry.key, key)) return &entry;
  }
  return nullptr;
}

}  // namespace zarvo::settings

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "host/tr.h"

namespace zarvo::settings {

struct TRgb {
  std::uint8_t r, g, b;
  bool operator==(const TRgb&) const = default;
};

/// A colour scheme of the program (option BackgroundColor). The main window applies
/// colour 1 as the panel colour, colour 2 as a second panel colour, colour 3 as the
/// window background and colour 4 as a light fill.
struct TColorScheme {
  std::string_view name;
  std::array<TRgb, 4> colors;  ///< colours 1 to 4
};

inline constexpr std::array<TColorScheme, 7> kColorSchemes{{
    {host::TrNoop("Gray"), {{{207, 207, 207}, {217, 179, 179}, {96, 96, 96}, {236, 236, 236}}}},
    {host::TrNoop("Green"), {{{182, 207, 185}, {125, 189, 152}, {49, 99, 74}, {236, 212, 166}}}},
    {host::TrNoop("Teal"), {{{145, 200, 200}, {192, 192, 192}, {64, 128, 128}, {236, 236, 236}}}},
    {host::TrNoop("Sky blue"), {{{206, 223, 251}, {144, 166, 201}, {63, 116, 242}, {236, 236, 236}}}},
    {host::TrNoop("Tan"), {{{211, 203, 187}, {195, 211, 187}, {94, 123, 79}, {199, 199, 199}}}},
    {host::TrNoop("Lilac"), {{{210, 207, 228}, {151, 131, 192}, {96, 70, 135}, {227, 227, 227}}}},
    {host::TrNoop("Taupe"), {{{203, 198, 195}, {93, 128, 182}, {16, 31, 90}, {172, 188, 211}}}},
}};

}  // namespace zarvo::settings

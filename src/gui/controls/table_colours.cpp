/*
 * Maps a scheme index to a name and four colours from a fixed table. Indices outside 0..6 fall
 * back to the default row, so a lookup never reads past the table.
 */
#include "controls/table_colours.h"

namespace zarvo::gui {

namespace {

struct SchemeRow {
  const char* name;
  int rgb[4][3];
};

constexpr SchemeRow kSchemes[kColourSchemeCount] = {
    {"Gray", {{207, 207, 207}, {217, 179, 179}, {96, 96, 96}, {236, 236, 236}}},
    {"Green", {{182, 207, 185}, {125, 189, 152}, {49, 99, 74}, {236, 212, 166}}},
    {"Teal", {{145, 200, 200}, {192, 192, 192}, {64, 128, 128}, {236, 236, 236}}},
    {"Sky blue", {{206, 223, 251}, {144, 166, 201}, {63, 116, 242}, {236, 236, 236}}},
    {"Tan", {{211, 203, 187}, {195, 211, 187}, {94, 123, 79}, {199, 199, 199}}},
    {"Lilac", {{210, 207, 228}, {151, 131, 192}, {96, 70, 135}, {227, 227, 227}}},
    {"Taupe", {{203, 198, 195}, {93, 128, 182}, {16, 31, 90}, {172, 188, 211}}},
};

constexpr int kDefaultScheme = 6;

// Both -1 and 7 return row 6.
const SchemeRow& Row(int scheme) {
  return kSchemes[scheme >= 0 && scheme < kColourSchemeCount ? scheme : kDefaultScheme];
}

QColor Colour(const int (&rgb)[3]) {
  return QColor(rgb[0], rgb[1], rgb[2]);
}

}  // namespace

TableColours ColoursOfScheme(int scheme) {
  const SchemeRow& row = Row(scheme);
  // The table's columns go in struct order: panel, panel2, felt, light.
  return {Colour(row.rgb[0]), Colour(row.rgb[1]), Colour(row.rgb[2]), Colour(row.rgb[3])};
}

const char* SchemeName(int scheme) {
  return Row(scheme).name;
}

}  // namespace zarvo::gui

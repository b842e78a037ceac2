/*
 * Checks three text helpers from the web layer (query-value encoding, percent decoding and HTML
 * entity decoding), each by fixed inputs and the exact output expected.
 */
#include "web/web_text.h"

#include <gtest/gtest.h>

namespace zarvo::web {
namespace {

TEST(EncodeQueryValue, BlanksBecomePlusAndEverythingElseThatCouldChangeTheQueryIsEscaped) {
  const std::pair<const char*, const char*> cases[] = {{"kestrel77", "kestrel77"},
                                                       {"Anna Bell", "Anna+Bell"},
                                                       {"a&b", "a%26b"},
                                                       {"x#y=z", "x%23y%3Dz"},
                                                       {"a+b", "a%2Bb"},
                                                       {"-._~", "-._~"},
                                                       {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
                                                       {"", ""}};
  // The input is streamed after each check so a failure names the case that broke; the unreserved
  // marks pass through, while multi-byte UTF-8 input is escaped byte by byte.
  for (const auto& [name, encoded] : cases) EXPECT_EQ(EncodeQueryValue(name), encoded) << name;
}

TEST(UrlDecode, DecodesEscapesAndLeavesBrokenOnesAlone) {
  EXPECT_EQ(UrlDecode("md%7C3S2%2CS4%7C"), "md|3S2,S4|");
  // A trailing or non-hex escape is copied as it stands, and plus stays plus, unlike what
  // EncodeQueryValue produces for a blank.
  EXPECT_EQ(UrlDecode("100%"), "100%");
  EXPECT_EQ(UrlDecode("%zz%4"), "%zz%4");
  EXPECT_EQ(UrlDecode("a+b"), "a+b");
}

TEST(DecodeHtmlEntities, NamedAndNumericReferences) {
  EXPECT_EQ(DecodeHtmlEntities("Friday &amp; Pairs"), "Friday & Pairs");
  EXPECT_EQ(DecodeHtmlEntities("Caf&eacute; &#233; &#xE9;"), "Caf\xC3\xA9 \xC3\xA9 \xC3\xA9");
  EXPECT_EQ(DecodeHtmlEntities("&spades;"), "\xE2\x99\xA0");
  EXPECT_EQ(DecodeHtmlEntities("&unknown; & &#xZZ;"), "&unknown; & &#xZZ;");
  // Both out-of-range numeric references give the same three-byte output.
  EXPECT_EQ(DecodeHtmlEntities("&#0;&#x110000;"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zarvo::web

/*
 * Checks the text helpers the readers build on: UTF-8 validation, conversion of non-UTF-8 bytes as
 * Windows-1252, removal of a leading byte-order mark, line splitting on CR LF, LF and lone CR,
 * reading a file through all of these, and decoding one code point at a time.
 */
#include "formats/text_encoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace zarvo::formats {
namespace {

TEST(TextEncoding, ValidUtf8IsKeptAsItIs) {
  const std::string text = "Entra\xC3\xAEnement \xE2\x99\xA0 \xF0\x9F\x83\x8F";
  EXPECT_TRUE(IsValidUtf8(text));
  // Text that is already valid UTF-8 comes back byte for byte, so DecodeText never re-reads it as
  // Windows-1252.
  EXPECT_EQ(DecodeText(text), text);
}

TEST(TextEncoding, MalformedUtf8IsRejected) {
  // Each string is invalid in its own way, so the validator has to check every byte of a sequence
  // and not just count lengths.
  for (const std::string bad : {"\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80",
                                "\xF4\x90\x80\x80", "a\x80", "\xC3\x28", "Chorz\xF3w"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
  }
}

TEST(TextEncoding, Windows1252BecomesUtf8) {
  // "Rémi" in Latin-1, the euro sign and curly quotes of the 0x80..0x9F block, and an
  // undefined byte that keeps its number.
  EXPECT_EQ(DecodeText("R\xE9mi"), "R\xC3\xA9mi");
  EXPECT_EQ(Windows1252ToUtf8("\x80\x93\x94\x81"), "\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D\xC2\x81");
  EXPECT_EQ(Windows1252ToUtf8("\xFF"), "\xC3\xBF");
}

TEST(TextEncoding, ByteOrderMarkIsDropped) {
  EXPECT_EQ(DecodeText("\xEF\xBB\xBF% PBN 1.0"), "% PBN 1.0");
  // A mark in front of Windows-1252 text is still dropped before the conversion.
  EXPECT_EQ(DecodeText("\xEF\xBB\xBF\xE9"), "\xC3\xA9");
}

TEST(TextEncoding, LinesSplitAtEveryKindOfLineEnd) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  // A final line end adds no empty last line, but blank lines inside the text are kept.
  EXPECT_EQ(SplitLines("a\n\nb\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(SplitLines("a\r\n\r\n"), (Lines{"a", ""}));
  // A CR followed by CR LF counts as two line ends, giving two empty lines.
  EXPECT_EQ(SplitLines("\r\r\n"), (Lines{"", ""}));
  EXPECT_EQ(SplitLines(""), Lines{});
}

TEST(TextEncoding, ReadsAFileIntoUtf8Lines) {
  const auto path = std::filesystem::temp_directory_path() / "zarvo_text_encoding_test.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF[Site \"Chorz\xF3w\"]\r\n[Board \"1\"]\r\n";
  }
  const auto lines = ReadTextFileLines(path);
  // The file is removed before the assertions so that a failing check leaves nothing behind, and
  // the same path is then read again as a missing file.
  std::filesystem::remove(path);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (std::vector<std::string>{"[Site \"Chorz\xC3\xB3w\"]", "[Board \"1\"]"}));
  // A missing file gives no value rather than an empty list, so callers can tell a missing file
  // from an empty one.
  EXPECT_FALSE(ReadTextFileLines(path).has_value());
}

TEST(TextEncoding, DecodesOneCharacterAtATime) {
  char32_t cp = 0;
  const std::string text = "\xC2\xA0x\xFF";
  EXPECT_EQ(DecodeUtf8At(text, 0, cp), 2u);
  EXPECT_EQ(cp, 0xA0u);
  EXPECT_EQ(DecodeUtf8At(text, 2, cp), 1u);
  EXPECT_EQ(cp, U'x');
  // A byte that starts no valid sequence is taken alone as a code point with its own value, so a
  // caller stepping through text always moves forward.
  EXPECT_EQ(DecodeUtf8At(text, 3, cp), 1u);
  EXPECT_EQ(cp, 0xFFu);
}

}  // namespace
}  // namespace zarvo::formats

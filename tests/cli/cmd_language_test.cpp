// zarvo-cli language list/check and --language: the shipped translation files and the
// language of one command.
#include <stdlib.h>

#include <fstream>

#include "cli_run.h"

namespace zarvo::cli::testing {
namespace {

namespace fs = std::filesystem;

/// The shipped translation files, read through ZARVO_LANGUAGES_DIR.
class CliLanguage : public CliFolderTest {
 protected:
  // Points the languages folder at the languages directory two levels above the fixtures folder,
  // and moves HOME and the data folder into the test's own folder so no real settings are read or
  // written.
  void SetUp() override {
    m_languages = (fs::path(ZARVO_FIXTURES_DIR) / ".." / ".." / "languages").lexically_normal();
    setenv("ZARVO_LANGUAGES_DIR", m_languages.c_str(), 1);
    setenv("HOME", m_dir.c_str(), 1);
    setenv("ZARVO_DATA_DIR", (m_dir / "data").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZARVO_LANGUAGES_DIR");
    unsetenv("ZARVO_DATA_DIR");
  }
  fs::path m_languages;
};

// Each of the twenty menu codes needs a .po file that passes the plain check with no stale
// entries. Only four are checked with --complete, which prints nothing when every entry is
// translated and exits 1 for Italian, whose file is empty.
TEST_F(CliLanguage, EveryShippedFilePassesTheCheckAndTheFirstFourAreComplete) {
  const char* menu[] = {"bg", "cn", "cz", "da", "nl", "gb", "fi", "fr", "de", "he",
                        "hu", "it", "no", "pl", "pt", "ro", "ru", "rs", "es", "sv"};
  for (const char* code : menu) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(fs::exists(m_languages / (std::string(code) + ".po")));
    const CliResult r = RunCli(std::string("language check ") + code);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.find(": stale:"), std::string::npos) << r.out;
  }
  for (const char* code : {"de", "fr", "nl", "es"}) {
    const CliResult r = RunCli(std::string("language check --complete ") + code);
    EXPECT_EQ(r.exitCode, 0) << code << "\n" << r.out;
    EXPECT_EQ(r.out, "") << code;
  }
  EXPECT_EQ(RunCli("language check --complete it").exitCode, 1) << "Italian is empty";
}

TEST_F(CliLanguage, CheckReportsMalformedLinesWithFileAndLine) {
  const std::string file = Path("bad.po");
  std::ofstream(file) << "msgid \"Pass\"\nmsgstr \"Passe\"\n\nmsgid \"Date\"\nmsgstr Datum\n\n"
                         "msgid \"Cannot write %1\"\nmsgstr \"Nein\"\n";
  const CliResult r = RunCli("language check '" + file + "'");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find(file + ":5: malformed: text outside quotes"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(file + ":7: mismatch:"), std::string::npos) << r.out;
  // A missing code, an unknown code and an unknown subcommand are all usage errors, exit 2.
  EXPECT_EQ(RunCli("language check").exitCode, 2);
  EXPECT_EQ(RunCli("language check zz").exitCode, 2);
  EXPECT_EQ(RunCli("language frobnicate").exitCode, 2);
}

TEST_F(CliLanguage, ListShowsEveryLanguageWithItsFile) {
  const CliResult r = RunCli("language list");
  ASSERT_EQ(r.exitCode, 0);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 25u) << r.out;  // a heading and languages 0-23
  // Row 6 is language 5, German, and must show the full path of de.po in the languages folder;
  // English, language 0, shows a dash in place of a file.
  EXPECT_NE(lines[6].find(" 5   de    German"), std::string::npos) << lines[6];
  EXPECT_NE(lines[6].find((m_languages / "de.po").string()), std::string::npos) << lines[6];
  EXPECT_NE(lines[1].find(" 0   en    English     0  -"), std::string::npos) << lines[1];
}

TEST_F(CliLanguage, OneCommandInAnotherLanguageAndUsageErrors) {
  const std::string missing = Path("gone.pbn");
  // --language takes the name German as well as the code de used below. The same missing-file
  // error is checked in German here and, without the option, in English.
  const CliResult german = RunCli("--language German open '" + missing + "'", Path("err"));
  EXPECT_EQ(german.exitCode, 1);
  EXPECT_NE(german.err.find("Datei nicht gefunden:  " + missing), std::string::npos) << german.err;
  const CliResult english = RunCli("open '" + missing + "'", Path("err"));
  EXPECT_NE(english.err.find("File not found:  " + missing), std::string::npos) << english.err;

  // An unknown language is a usage error whose message lists the known codes starting en, da, no,
  // fr. --language with no command after it also exits 2.
  const CliResult unknown = RunCli("--language zz open x.pbn", Path("err"));
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("en, da, no, fr"), std::string::npos) << unknown.err;
  EXPECT_EQ(RunCli("--language de").exitCode, 2);
}

TEST_F(CliLanguage, HelpIsInTheChosenLanguage) {
  const CliResult list = RunCli("--language German --help");
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_NE(list.out.find("Befehle:"), std::string::npos) << list.out;
  EXPECT_EQ(list.out.find("open a bridge file"), std::string::npos) << list.out;
  const CliResult help = RunCli("--language de open --help");
  EXPECT_EQ(help.exitCode, 0);
  // rfind at position 0 tests that the help text starts with the translated usage line.
  EXPECT_EQ(help.out.rfind("Aufruf: zarvo-cli open", 0), 0u) << help.out;
  // Scripts get English without --language.
  EXPECT_NE(RunCli("--help").out.find("Commands:"), std::string::npos);
  EXPECT_EQ(RunCli("open --help").out.rfind("Usage: zarvo-cli open", 0), 0u);
}

}  // namespace
}  // namespace zarvo::cli::testing

// The game's own command line, the --level value it shares with the capture tool, and the
// version.
#include "game/UGameOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/UUsageError.h"
#include "tests/game/OfferedLevels.h"
#include "world/UConfig.h"

namespace {

// Feeds word lists to the game's argument parser and checks the options it returns, or the text of
// the TUsageError it throws, along with the usage, help and version texts. Expected level numbers
// come from LastLevel() and Levels, so the per-level cases follow the table as it grows. One
// parameterised suite runs once per table row, the other once per bad word list.
TEST(GameArgs, NoArgumentsPlayTheFirstLevel) {
  EXPECT_EQ(ParseGameArgs(std::vector<std::string>{}).Level, 1);
}

// One past the level table's last row: the first number --level refuses above it.
const std::string PastLastLevel = std::to_string(LastLevel() + 1);
// Stays at namespace scope because the bad-argument cases keep its c_str() pointer, and stays
// below PastLastLevel because these strings are initialised in the order they are defined.
const std::string PastLastQuoted = "'" + PastLastLevel + "'";

TEST(GameArgs, TheLevelTableHasTheTwoNamedLayoutsFirst) {
  // An ASSERT rather than an EXPECT, so a table with one row ends the test before Levels[1] is
  // read.
  ASSERT_GE(LastLevel(), 2);
  EXPECT_EQ(&Level1, &Levels[0].Layout);
  EXPECT_EQ(&Level2, &Levels[1].Layout);
}

// Every row of the level table is a level the command line takes, under its number.
class EveryLevel : public testing::TestWithParam<int32_t> {};

TEST_P(EveryLevel, IsChosenByItsNumber) {
  const int32_t Number = GetParam();
  const int32_t Level =
      ParseGameArgs(std::vector<std::string>{"--level", std::to_string(Number)}).Level;
  EXPECT_EQ(Level, Number);
  // Addresses are compared, so the lookup must return the table's own row, not an equal copy.
  // Numbers start at 1 and rows at 0: level 2 is Levels[1].
  EXPECT_EQ(&BuiltInLevel(Level), &Levels[static_cast<size_t>(Number - 1)]);
}

TEST_P(EveryLevel, IsOfferedByTheUsageHelpAndErrorLines) {
  const std::string Number = std::to_string(GetParam());
  const std::vector<std::string> Offered = OfferedLevels(GameUsage());
  // Whole choices are compared here, so an offered "10" would not count as offering level 1.
  EXPECT_NE(std::find(Offered.begin(), Offered.end(), Number), Offered.end()) << GameUsage();
  const std::string Help = HelpText();
  // The "N" skips the usage line at the top of the help, where "--level " is followed by the
  // numbers themselves.
  const size_t At = Help.find("--level N");
  ASSERT_NE(At, std::string::npos);
  // If this is the help's last line, find gives npos and the oversized length makes substr run to
  // the end of the text.
  const std::string LevelLine = Help.substr(At, Help.find('\n', At) - At);
  EXPECT_NE(LevelLine.find(Number), std::string::npos) << LevelLine;
  try {
    ParseLevel(PastLastLevel);
    FAIL() << "accepted";
  } catch (const TUsageError& Error) {
    EXPECT_NE(std::string(Error.what()).find(Number), std::string::npos) << Error.what();
  }
}

// Range leaves out its end value, hence the + 1: from 1 with a last level of 2, it yields 1 and 2.
INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::Range(FirstLevel, LastLevel() + 1),
                         [](const testing::TestParamInfo<int32_t>& Info) {
                           return "Level" + std::to_string(Info.param);
                         });

// The usage line offers exactly the table's levels, in order, and nothing past them.
TEST(GameUsage, OffersEveryLevelOfTheTableInOrder) {
  EXPECT_EQ(OfferedLevels(GameUsage()), LevelNumbersUpTo(LastLevel())) << GameUsage();
  // Searches the entire usage line, not only the bracketed choices compared above.
  EXPECT_EQ(GameUsage().find(PastLastLevel), std::string::npos) << GameUsage();
}

// How the lines list a table of one, two and three levels, without a third level built in.
TEST(GameUsage, ListsAnyNumberOfLevels) {
  struct TCase { int32_t Count; const char* Choices; const char* Words; const char* Noted; };
  const TCase Cases[] = {
      {1, "1", "1", "1 (the default)"},
      {2, "1|2", "1 or 2", "1 (the default) or 2"},
      {3, "1|2|3", "1, 2 or 3", "1 (the default), 2 or 3"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Count);
    EXPECT_EQ(LevelChoices(Case.Count, "|"), Case.Choices);
    EXPECT_EQ(LevelsInWords(Case.Count), Case.Words);
    // The note follows the first number only, before any separator: for three levels, "1" plus the
    // note, then ", 2", then " or 3".
    EXPECT_EQ(LevelsInWords(Case.Count, " (the default)"), Case.Noted);
  }
}

TEST(GameArgs, VersionIsAskedForAloneOrBesideALevel) {
  EXPECT_FALSE(ParseGameArgs(std::vector<std::string>{}).ShowVersion);
  EXPECT_TRUE(ParseGameArgs(std::vector<std::string>{"--version"}).ShowVersion);
  const TGameOptions Both = ParseGameArgs(std::vector<std::string>{"--level", "2", "--version"});
  EXPECT_TRUE(Both.ShowVersion);
  // Asking for the version must not discard the level given before it.
  EXPECT_EQ(Both.Level, 2);
}

TEST(GameArgs, HelpIsAskedForByEitherSpelling) {
  EXPECT_FALSE(ParseGameArgs(std::vector<std::string>{}).ShowHelp);
  for (const char* Word : {"--help", "-h"}) {
    SCOPED_TRACE(Word);
    EXPECT_TRUE(ParseGameArgs(std::vector<std::string>{Word}).ShowHelp);
    const TGameOptions Both = ParseGameArgs(std::vector<std::string>{"--version", Word});
    EXPECT_TRUE(Both.ShowHelp);
  }
}

// The help opens with the usage line every error prints, and names every option.
TEST(GameHelp, StartsWithTheUsageLineAndNamesEachOption) {
  const std::string Help = HelpText();
  // Equality up to the first newline also requires the usage text to be a single line.
  EXPECT_EQ(Help.substr(0, Help.find('\n')), GameUsage());
  for (const char* Option : {"--level", "--version", "--help", "-h"})
    EXPECT_NE(Help.find(Option), std::string::npos) << Option;
  EXPECT_NE(Help.back(), '\n');
}

// The generated source carries project()'s version, which the build passes here as well.
TEST(GameVersion, IsTheProjectVersion) {
  // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
  EXPECT_STREQ(GameVersion, MAZE_PROJECT_VERSION);
  EXPECT_EQ(VersionLine(), std::string("maze ") + MAZE_PROJECT_VERSION);
}

// Name becomes the test's name, so it must be unique and made of letters, digits or underscores.
// Mentions is a borrowed pointer whose text must outlive the tests.
struct TBadGameArgs {
  const char* Name;
  std::vector<std::string> Words;
  const char* Mentions;
};

class BadGameArgs : public testing::TestWithParam<TBadGameArgs> {};

TEST_P(BadGameArgs, NameTheProblem) {
  try {
    ParseGameArgs(GetParam().Words);
    // FAIL records the failure and returns, so a list that parses without throwing cannot pass.
    FAIL() << "accepted";
  } catch (const TUsageError& Error) {
    EXPECT_NE(std::string(Error.what()).find(GetParam().Mentions), std::string::npos)
        << Error.what();
  }
}

// Quotes in the expected text pin the exact word refused: "' 2'" keeps its blank and "'02'" its
// zero. 2147483648 is one more than an int32_t holds, so it must be refused, not wrapped. The
// cases led by --version or --help show that neither excuses a bad word after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadGameArgs,
    testing::Values(TBadGameArgs{"Unknown", {"--fullscreen"}, "'--fullscreen'"},
                    TBadGameArgs{"Stray", {"2"}, "'2'"},
                    TBadGameArgs{"NoValue", {"--level"}, "needs a value"},
                    TBadGameArgs{"Zero", {"--level", "0"}, "'0'"},
                    TBadGameArgs{"PastTheLast", {"--level", PastLastLevel},
                                 PastLastQuoted.c_str()},
                    TBadGameArgs{"Huge", {"--level", "2147483648"}, "'2147483648'"},
                    TBadGameArgs{"Negative", {"--level", "-1"}, "'-1'"},
                    TBadGameArgs{"Blank", {"--level", " 2"}, "' 2'"},
                    TBadGameArgs{"LeadingZero", {"--level", "02"}, "'02'"},
                    TBadGameArgs{"Signed", {"--level", "+2"}, "'+2'"},
                    TBadGameArgs{"Empty", {"--level", ""}, "''"},
                    TBadGameArgs{"Word", {"--level", "two"}, "'two'"},
                    TBadGameArgs{"Twice", {"--level", "1", "--level", "2"}, "twice"},
                    TBadGameArgs{"VersionWithABadLevel", {"--version", "--level", PastLastLevel},
                                 PastLastQuoted.c_str()},
                    TBadGameArgs{"VersionWithAStray", {"--version", "x"}, "'x'"},
                    TBadGameArgs{"ShortVersion", {"-v"}, "'-v'"},
                    TBadGameArgs{"HelpWithABadLevel", {"--help", "--level", PastLastLevel},
                                 PastLastQuoted.c_str()},
                    TBadGameArgs{"ShortHelpGlued", {"-hv"}, "'-hv'"}),
    [](const testing::TestParamInfo<TBadGameArgs>& Info) { return std::string(Info.param.Name); });

}  // namespace

// The game's own command line, the --level value it shares with the capture tool, and the
// version.
#include "game/UGameOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/UUsageError.h"
#include "world/UConfig.h"

namespace {

TEST(GameArgs, NoArgumentsPlayTheFirstLevel) {
  EXPECT_EQ(ParseGameArgs(std::vector<std::string>{}).Level, 1);
}

TEST(GameArgs, LevelChoosesTheLayout) {
  struct TCase { const char* Value; int32_t Level; const std::vector<std::string>* Layout; };
  for (const TCase& Case : {TCase{"1", 1, &Level1}, TCase{"2", 2, &Level2}}) {
    SCOPED_TRACE(Case.Value);
    const int32_t Level = ParseGameArgs(std::vector<std::string>{"--level", Case.Value}).Level;
    EXPECT_EQ(Level, Case.Level);
    EXPECT_EQ(&LevelLayout(Level), Case.Layout);
  }
}

TEST(GameArgs, VersionIsAskedForAloneOrBesideALevel) {
  EXPECT_FALSE(ParseGameArgs(std::vector<std::string>{}).ShowVersion);
  EXPECT_TRUE(ParseGameArgs(std::vector<std::string>{"--version"}).ShowVersion);
  const TGameOptions Both = ParseGameArgs(std::vector<std::string>{"--level", "2", "--version"});
  EXPECT_TRUE(Both.ShowVersion);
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
  EXPECT_EQ(Help.substr(0, Help.find('\n')), GameUsage);
  for (const char* Option : {"--level", "--version", "--help", "-h"})
    EXPECT_NE(Help.find(Option), std::string::npos) << Option;
  EXPECT_NE(Help.back(), '\n');
}

// The generated source carries project()'s version, which the build passes here as well.
TEST(GameVersion, IsTheProjectVersion) {
  EXPECT_STREQ(GameVersion, MAZE_PROJECT_VERSION);
  EXPECT_EQ(VersionLine(), std::string("maze ") + MAZE_PROJECT_VERSION);
}

struct TBadGameArgs {
  const char* Name;
  std::vector<std::string> Words;
  const char* Mentions;
};

class BadGameArgs : public testing::TestWithParam<TBadGameArgs> {};

TEST_P(BadGameArgs, NameTheProblem) {
  try {
    ParseGameArgs(GetParam().Words);
    FAIL() << "accepted";
  } catch (const TUsageError& Error) {
    EXPECT_NE(std::string(Error.what()).find(GetParam().Mentions), std::string::npos)
        << Error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadGameArgs,
    testing::Values(TBadGameArgs{"Unknown", {"--fullscreen"}, "'--fullscreen'"},
                    TBadGameArgs{"Stray", {"2"}, "'2'"},
                    TBadGameArgs{"NoValue", {"--level"}, "needs a value"},
                    TBadGameArgs{"Zero", {"--level", "0"}, "'0'"},
                    TBadGameArgs{"Three", {"--level", "3"}, "'3'"},
                    TBadGameArgs{"LeadingZero", {"--level", "02"}, "'02'"},
                    TBadGameArgs{"Signed", {"--level", "+2"}, "'+2'"},
                    TBadGameArgs{"Empty", {"--level", ""}, "''"},
                    TBadGameArgs{"Word", {"--level", "two"}, "'two'"},
                    TBadGameArgs{"Twice", {"--level", "1", "--level", "2"}, "twice"},
                    TBadGameArgs{"VersionWithABadLevel", {"--version", "--level", "3"}, "'3'"},
                    TBadGameArgs{"VersionWithAStray", {"--version", "x"}, "'x'"},
                    TBadGameArgs{"ShortVersion", {"-v"}, "'-v'"},
                    TBadGameArgs{"HelpWithABadLevel", {"--help", "--level", "3"}, "'3'"},
                    TBadGameArgs{"ShortHelpGlued", {"-hv"}, "'-hv'"}),
    [](const testing::TestParamInfo<TBadGameArgs>& Info) { return std::string(Info.param.Name); });

}  // namespace

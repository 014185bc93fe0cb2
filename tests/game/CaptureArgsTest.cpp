// The maze-capture command line and its key scripts.
#include "tools/maze-capture/CaptureArgs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/maze-capture/KeyScript.h"
#include "game/UGameOptions.h"
#include "game/UUsageError.h"
#include "tests/game/OfferedLevels.h"

namespace {

// Checks key scripts and the capture command line through what their parsers return or throw. The
// script tests ask which keys are held at chosen ticks; the command-line tests pass a word list
// through Parse and read the resulting fields. Refused input runs in two parameterised suites,
// where a case passes when a TUsageError is thrown whose message contains the expected text. The
// level limit comes from the level table, so the first refused number follows the table's length.
TCaptureArgs Parse(std::vector<std::string> Words) { return ParseCaptureArgs(Words); }

// One past the level table's last row: the first number --level refuses above it.
const std::string PastLastLevel = std::to_string(LastLevel() + 1);
// Kept at namespace scope because the UnknownLevel case stores only its c_str() pointer, which
// must stay valid until that test has run.
const std::string PastLastQuoted = "'" + PastLastLevel + "'";

TEST(KeyScript, HoldsEachItemForItsCountThenNothing) {
  const TKeyScript Script = TKeyScript::Parse("R*40,DR*10,-*5,UL*1");
  EXPECT_EQ(Script.Length(), 56);
  struct TCase { int64_t Tick; uint8_t Keys; };
  // The items cover ticks 0-39, 40-49, 50-54 and 55, so the cases probe the first and last tick of
  // each. Tick 56 is the first past the end; it, far later ticks and negative ones hold nothing.
  const TCase Cases[] = {
      {0, KeyRight}, {39, KeyRight}, {40, KeyDown | KeyRight}, {49, KeyDown | KeyRight},
      {50, 0}, {54, 0}, {55, KeyUp | KeyLeft}, {56, 0}, {1000000, 0}, {-1, 0},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Tick);
    EXPECT_EQ(Script.KeysAt(Case.Tick), Case.Keys);
  }
}

TEST(KeyScript, EmptyScriptHoldsNothing) {
  const TKeyScript Script = TKeyScript::Parse("");
  EXPECT_EQ(Script.Length(), 0);
  EXPECT_EQ(Script.KeysAt(0), 0);
}

TEST(KeyScript, LongItemsDoNotOverflow) {
  const TKeyScript Script = TKeyScript::Parse("U*2147483647,D*2147483647");
  // The sum, 4294967294, does not fit in 32 signed bits. The first item ends at tick 2147483646,
  // so the next tick must already belong to the second.
  EXPECT_EQ(Script.Length(), int64_t{2} * 2147483647);
  EXPECT_EQ(Script.KeysAt(2147483647), KeyDown);
}

class BadKeyScript : public testing::TestWithParam<const char*> {};

TEST_P(BadKeyScript, IsRefusedWithTheItemNamed) {
  // A script that parses reaches FAIL; an exception of another type escapes the catch and fails
  // the test as well.
  try {
    TKeyScript::Parse(GetParam());
    FAIL() << "accepted";
  } catch (const TUsageError& Error) {
    EXPECT_NE(std::string(Error.what()).find("keys"), std::string::npos) << Error.what();
  }
}

// 2147483648 is one more than the largest count accepted above. The lower-case letter, the
// explicit plus sign and the blank must not be tolerated either.
INSTANTIATE_TEST_SUITE_P(Cases, BadKeyScript,
                         testing::Values("R", "R*", "*5", "R*0", "R*-1", "R*+3", "R*x",
                                         "R*2147483648", "X*3", "r*3", "-R*3", "R*3,",
                                         ",R*3", "R*3,,L*2", "R*3*4", "R* 3"));

TEST(CaptureArgs, ReadsEveryOption) {
  const TCaptureArgs Args =
      Parse({"--ticks", "40", "--keys", "R*40", "--level", "2", "--state", "--out", "f.png"});
  EXPECT_EQ(Args.Ticks, 40);
  EXPECT_EQ(Args.Level, 2);
  EXPECT_EQ(Args.Keys.KeysAt(39), KeyRight);
  EXPECT_TRUE(Args.PrintState);
  EXPECT_EQ(Args.OutFile, "f.png");
}

// The usage line offers the level table's numbers, as the game's own line does.
TEST(CaptureArgs, UsageOffersEveryLevelOfTheTable) {
  const std::string Usage = CaptureUsage();
  EXPECT_EQ(OfferedLevels(Usage), LevelNumbersUpTo(LastLevel())) << Usage;
  // Being listed is not enough: each offered number must also be accepted and come back unchanged.
  for (int32_t Level = FirstLevel; Level <= LastLevel(); ++Level) {
    SCOPED_TRACE(Level);
    EXPECT_EQ(Parse({"--ticks", "1", "--level", std::to_string(Level), "--out", "f"}).Level, Level);
  }
}

TEST(CaptureArgs, OptionsInAnyOrderAndKeysOptional) {
  const TCaptureArgs Args = Parse({"--out", "a.png", "--ticks", "0"});
  EXPECT_EQ(Args.Ticks, 0);
  EXPECT_EQ(Args.Level, 1);
  EXPECT_EQ(Args.Keys.Length(), 0);
  EXPECT_FALSE(Args.PrintState);
  EXPECT_EQ(Args.OutFile, "a.png");
}

// One refused command line. Name becomes part of the test's name, so it must be unique and hold
// only letters, digits or underscores; Mentions is text the error message must contain.
struct TBadArgs {
  const char* Name;
  std::vector<std::string> Words;
  const char* Mentions;
};

class BadCaptureArgs : public testing::TestWithParam<TBadArgs> {};

TEST_P(BadCaptureArgs, NameTheProblem) {
  try {
    Parse(GetParam().Words);
    FAIL() << "accepted";
  } catch (const TUsageError& Error) {
    EXPECT_NE(std::string(Error.what()).find(GetParam().Mentions), std::string::npos)
        << Error.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCaptureArgs,
    testing::Values(
        TBadArgs{"Nothing", {}, "--ticks"},
        TBadArgs{"NoOut", {"--ticks", "1"}, "--out"},
        TBadArgs{"NoTicks", {"--out", "f.png"}, "--ticks"},
        TBadArgs{"TicksWithoutValue", {"--out", "f.png", "--ticks"}, "--ticks"},
        TBadArgs{"NegativeTicks", {"--ticks", "-1", "--out", "f.png"}, "-1"},
        TBadArgs{"TicksNotANumber", {"--ticks", "ten", "--out", "f.png"}, "ten"},
        TBadArgs{"TicksTooLarge", {"--ticks", "2147483648", "--out", "f.png"}, "2147483648"},
        TBadArgs{"TicksTrailing", {"--ticks", "5x", "--out", "f.png"}, "5x"},
        TBadArgs{"TicksTwice", {"--ticks", "1", "--ticks", "2", "--out", "f.png"}, "twice"},
        TBadArgs{"EmptyOut", {"--ticks", "1", "--out", ""}, "--out"},
        TBadArgs{"StateTwice", {"--ticks", "1", "--state", "--state", "--out", "f"}, "twice"},
        TBadArgs{"BadScript", {"--ticks", "1", "--keys", "Q*1", "--out", "f"}, "Q*1"},
        TBadArgs{"Unknown", {"--ticks", "1", "--out", "f", "--fast"}, "--fast"},
        TBadArgs{"UnknownLevel", {"--ticks", "1", "--level", PastLastLevel, "--out", "f"},
                 PastLastQuoted.c_str()},
        TBadArgs{"LevelTwice", {"--ticks", "1", "--level", "1", "--level", "2", "--out", "f"}, "twice"},
        TBadArgs{"StrayValue", {"--ticks", "1", "7", "--out", "f"}, "'7'"}),
    [](const testing::TestParamInfo<TBadArgs>& Info) { return std::string(Info.param.Name); });

}  // namespace

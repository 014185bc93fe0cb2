// Whole-degree trigonometry, square roots and file-name helpers.
#include "util/UUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Pins the helpers to exact answers, mostly through tables of inputs and expected results, with
// sweeps over whole ranges for the sine, cosine and roots. Floats are largely compared with
// EXPECT_EQ, because the cut-off decimals are part of the contract and a more accurate result
// would fail. SCOPED_TRACE names the input when a table row fails. The file checks work in a
// temporary directory that their fixture makes and removes.
struct TAngleCase {
  int32_t Angle;
  float Expected;
};

TEST(SinDeg, TableEntriesQuadrantsAndNormalisation) {
  // The entries are six-decimal values, not the nearest float to the sine: sin 28 is 0.4694716,
  // yet 0.469471 is expected. 152 must give the same value, since 180 - 152 = 28.
  const std::vector<TAngleCase> Cases = {
      {0, 0.0f},         {1, 0.017452f},    {30, 0.5f},        {45, 0.707107f},
      {60, 0.866025f},   {89, 0.999848f},   {90, 1.0f},        {180, 0.0f},
      {270, -1.0f},      {200, -0.342020f}, {-30, -0.5f},      {-90, -1.0f},
      {720, 0.0f},       {450, 1.0f},       {181, -0.017452f}, {359, -0.017452f},
      {28, 0.469471f},   {49, 0.754709f},   {53, 0.798635f},   {56, 0.829037f},
      {57, 0.838670f},   {63, 0.891006f},   {71, 0.945518f},   {72, 0.951056f},
      {27, 0.453990f},   {152, 0.469471f},  {-360, 0.0f},      {-1, -0.017452f},
      {INT32_MAX, 0.798635f},   // 2147483647 mod 360 = 127
      {INT32_MIN, -0.788011f},  // -2147483648 mod 360 = 232
  };
  for (const TAngleCase& Case : Cases) {
    SCOPED_TRACE(Case.Angle);
    EXPECT_EQ(SinDeg(Case.Angle), Case.Expected);
  }
}

TEST(SinDeg, MatchesTheSineToSixDecimalsAndNeverNegativeZero) {
  // Two full turns each way, so negative angles and angles past 360 are reduced in every quadrant.
  for (int32_t Angle = -720; Angle <= 720; ++Angle) {
    SCOPED_TRACE(Angle);
    const float Value = SinDeg(Angle);
    const double Exact = std::sin(Angle * std::numbers::pi / 180.0);
    // Six decimals plus the eight entries held one millionth low.
    EXPECT_NEAR(Value, Exact, 1.6e-6);
    // -0.0f also compares equal to 0.0f, so the sign bit needs its own check. Negating a zero
    // sine, as at 180 degrees, would produce it.
    if (Value == 0.0f) {
      EXPECT_FALSE(std::signbit(Value));
    }
  }
}

TEST(CosDeg, IsSineShiftedByNinetyForEveryAngle) {
  const std::vector<TAngleCase> Cases = {
      {0, 1.0f}, {90, 0.0f}, {180, -1.0f}, {135, -0.707107f}, {300, 0.5f}, {-60, 0.5f},
  };
  for (const TAngleCase& Case : Cases) {
    SCOPED_TRACE(Case.Angle);
    EXPECT_EQ(CosDeg(Case.Angle), Case.Expected);
  }
  for (int32_t Angle = -400; Angle <= 400; ++Angle) EXPECT_EQ(CosDeg(Angle), SinDeg(Angle + 90));
  // Near the 32-bit limit the cosine stays the cosine: 2147483647 mod 360 = 127.
  EXPECT_EQ(CosDeg(INT32_MAX), -0.601815f);
  // Adding 90 to this angle directly would overflow int32_t, so it has to be reduced first:
  // 2147483597 mod 360 = 77 = 127 - 50.
  EXPECT_EQ(CosDeg(INT32_MAX - 50), CosDeg(127 - 50));
  EXPECT_EQ(CosDeg(INT32_MIN), CosDeg(232));
}

TEST(ArcTan2, TakesYFirstAndCoversAllQuadrants) {
  const long double Pi = std::numbers::pi_v<long double>;
  EXPECT_EQ(ArcTan2(0.0L, 1.0L), 0.0L);
  EXPECT_EQ(ArcTan2(1.0L, 0.0L), Pi / 2);
  EXPECT_EQ(ArcTan2(0.0L, -1.0L), Pi);
  EXPECT_EQ(ArcTan2(-1.0L, 0.0L), -Pi / 2);
  // Doubles near 0.785 lie about 1.1e-16 apart, so a tolerance of 1e-18 asks for the very same
  // double. The next line allows more because -3 * pi / 4 is itself rounded in double.
  EXPECT_NEAR(static_cast<double>(ArcTan2(1.0L, 1.0L)), std::numbers::pi / 4, 1e-18);
  EXPECT_NEAR(static_cast<double>(ArcTan2(-1.0L, -1.0L)), -3 * std::numbers::pi / 4, 1e-15);
  // Extended precision, not double: atan2(1, 3) keeps bits beyond a double's.
  EXPECT_EQ(ArcTan2(1.0L, 3.0L), std::atan2(1.0L, 3.0L));
}

TEST(ISqrt, Edges) {
  // Roots are rounded down. 65535 * 65535 = 4294836225 is the largest square that fits in 32 bits,
  // so every larger input also gives 65535.
  const std::vector<std::pair<uint32_t, uint32_t>> Cases = {
      {0, 0},          {1, 1},          {2, 1},          {3, 1},          {4, 2},
      {99, 9},         {100, 10},       {1073741823, 32767}, {1073741824, 32768},
      {4294836224u, 65534}, {4294836225u, 65535}, {4294967295u, 65535},
  };
  for (const auto& [N, Root] : Cases) {
    SCOPED_TRACE(N);
    EXPECT_EQ(ISqrt(N), Root);
  }
}

TEST(ISqrt, EverySquareAndTheNumberBelowIt) {
  // The root can change only at a square, so checking both sides of each step pins the whole range
  // up to the last square. ASSERT stops at the first failure instead of reporting thousands.
  for (uint32_t K = 1; K <= 65535; ++K) {
    const uint32_t Square = K * K;
    ASSERT_EQ(ISqrt(Square), K) << Square;
    ASSERT_EQ(ISqrt(Square - 1), K - 1) << Square - 1;
  }
}

struct TRootCase {
  float X;
  float Expected;
};

TEST(FSqrt, WorkedValues) {
  // From 1 up, the result is the whole root of X * 10000, divided by 100: 1152 gives 11520000,
  // root 3394, so 33.94. Tiny inputs keep a further digit, 0.001 giving 0.031 and not 0.03.
  // Negative input gives 0, not NaN.
  const std::vector<TRootCase> Cases = {
      {1152.0f, 33.94f}, {2.0f, 1.41f},   {1.5f, 1.22f}, {1.0001f, 1.0f},
      {1.0f, 1.0f},      {0.5f, 0.7f},    {0.01f, 0.1f}, {0.001f, 0.031f},
      {0.0f, 0.0f},      {-4.0f, 0.0f},   {576.0f, 24.0f}, {100.0f, 10.0f},
      {-0.0f, 0.0f},     {-std::numeric_limits<float>::infinity(), 0.0f},
  };
  for (const TRootCase& Case : Cases) {
    SCOPED_TRACE(Case.X);
    EXPECT_EQ(FSqrt(Case.X), Case.Expected);
  }
}

TEST(FSqrt, CutsOffRatherThanRounds) {
  // sqrt(2.0) = 1.41421...; sqrt(3.9999) = 1.99997..., cut to 1.99.
  EXPECT_EQ(FSqrt(3.9999f), 1.99f);
  // 10000.49... rounds to 10000, whose root 100 gives exactly 1.0.
  EXPECT_EQ(FSqrt(1.00005f), 1.0f);
  // 1.0201f lies a hair below 1.0201, so X * 10000 must be rounded to 10201 = 101 * 101. Cutting
  // it to 10200 would give root 100 and the result 1.0.
  EXPECT_EQ(FSqrt(1.0201f), 1.01f);
}

TEST(FSqrt, ZeroAtAndBelowOneTenBillionth) {
  const float Below = 0x1.b7cdfcp-34f;  // largest float not above 1e-10
  // The limit itself counts as zero; the two lines after it go further down, to the smallest
  // denormal.
  EXPECT_EQ(FSqrt(Below), 0.0f);
  EXPECT_EQ(FSqrt(std::nextafter(Below, 0.0f)), 0.0f);
  EXPECT_EQ(FSqrt(std::numeric_limits<float>::denorm_min()), 0.0f);
  // The float nearest 1e-10 lies above the real 1e-10, so it gets a root.
  EXPECT_GT(FSqrt(1e-10f), 0.0f);
  EXPECT_NEAR(FSqrt(1e-10f), 1e-5f, 1e-9f);
}

TEST(FSqrt, LargeAndNonFiniteInputsStaySound) {
  // X * 10000 no longer fits in 32 bits: the same cut-off rule with a wider root.
  EXPECT_EQ(FSqrt(1000000.0f), 1000.0f);
  // 429497 * 10000 = 4294970000 is just past the 32-bit maximum of 4294967295. Its root is 65536,
  // one more than a 32-bit root can reach, hence 655.36.
  EXPECT_EQ(FSqrt(429497.0f), 655.36f);
  EXPECT_EQ(FSqrt(1e30f), 1e15f);
  EXPECT_EQ(FSqrt(std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(FSqrt(std::numeric_limits<float>::quiet_NaN())));
  // Just below the 32-bit bound the ordinary path still answers.
  EXPECT_EQ(FSqrt(429496.7f), 655.35f);
}

TEST(FSqrt, NeverAboveTheExactRootAndWithinTwoDecimals) {
  for (float X = 1.0f; X < 5000.0f; X += 0.37f) {
    SCOPED_TRACE(X);
    const double Exact = std::sqrt(static_cast<double>(X));
    const double Root = FSqrt(X);
    EXPECT_LE(Root, Exact + 1e-6);
    // Cutting to hundredths loses less than 0.01; the extra 0.0001 is room for float rounding.
    EXPECT_GT(Root, Exact - 0.0101);
  }
}

class FileIsPresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's files.
    Dir = std::filesystem::temp_directory_path() /
          ("uutils-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    std::error_code Error;
    // Most tests here make no readonly.bmp, so the error goes into Error instead of being thrown.
    // Write permission comes back before the directory is removed.
    std::filesystem::permissions(Dir / "readonly.bmp", std::filesystem::perms::owner_all,
                                 Error);
    std::filesystem::remove_all(Dir, Error);
  }
  std::string WriteFile(const std::string& Name) {
    const std::filesystem::path Path = Dir / Name;
    // The temporary stream closes at the end of this statement, so the single byte is written
    // before the path is returned.
    std::ofstream(Path) << "x";
    return Path.string();
  }
  std::filesystem::path Dir;
};

TEST_F(FileIsPresentTest, ExistingFileIsPresentAndNothingIsCreated) {
  EXPECT_TRUE(FileIsPresent(WriteFile("tiles.bmp")));
  const std::string Missing = (Dir / "missing.bmp").string();
  EXPECT_FALSE(FileIsPresent(Missing));
  EXPECT_FALSE(std::filesystem::exists(Missing));
  EXPECT_FALSE(FileIsPresent(""));
}

TEST_F(FileIsPresentTest, ReadOnlyFileIsPresent) {
  // Holds as root too: read-only asks for less than root may do, never more.
  const std::string Path = WriteFile("readonly.bmp");
  std::filesystem::permissions(Path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  EXPECT_TRUE(FileIsPresent(Path));
  // Still one byte: the check neither emptied the file nor added to it.
  EXPECT_EQ(std::filesystem::file_size(Path), 1u);
}

// Present means "something is there": what cannot be read is the reader's to report.
TEST_F(FileIsPresentTest, EntriesThatCannotBeReadArePresent) {
  EXPECT_TRUE(FileIsPresent(Dir.string()));
  const std::filesystem::path Fifo = Dir / "fifo.bmp";
  ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer appears, so the check has to answer
  // without such an open or this test would hang.
  EXPECT_TRUE(FileIsPresent(Fifo.string()));
}

TEST_F(FileIsPresentTest, LinkToNothingIsAbsent) {
  const std::filesystem::path Link = Dir / "dangling.bmp";
  // The target comes first and the link second. The check follows links, so the answer depends on
  // what the link points to.
  std::filesystem::create_symlink(Dir / "nowhere.bmp", Link);
  EXPECT_FALSE(FileIsPresent(Link.string()));
  std::filesystem::create_symlink(WriteFile("target.bmp"), Dir / "link.bmp");
  EXPECT_TRUE(FileIsPresent((Dir / "link.bmp").string()));
}

TEST(LowerAscii, LowersOnlyAsciiCapitals) {
  EXPECT_EQ(LowerAscii("Tiles.BMP"), "tiles.bmp");
  // '@', '[', '`' and '{' are the ASCII neighbours of the two letter ranges, so a range one too
  // wide shows up here.
  EXPECT_EQ(LowerAscii("@AZ[`az{"), "@az[`az{");
  EXPECT_EQ(LowerAscii(""), "");
  // Bytes from 0x80 up are negative where char is signed; they must pass through unchanged.
  const std::string High = "\x80\xC0\xC9\xFF";
  EXPECT_EQ(LowerAscii(High), High);
  // The explicit length keeps the zero byte inside the string, and the letter after it must still
  // be lowered.
  const std::string WithZero("A\0B", 3);
  EXPECT_EQ(LowerAscii(WithZero), std::string("a\0b", 3));
}

TEST(FindCharInText, FindsFirstMatchOrTerminator) {
  const char* Text = "a.b.c";
  EXPECT_EQ(FindCharInText(Text, '.'), Text + 1);
  EXPECT_EQ(FindCharInText(Text, 'c'), Text + 4);
  EXPECT_EQ(FindCharInText(Text, 'x'), nullptr);
  // As with strchr, searching for the zero character finds the terminator, at the text's length.
  EXPECT_EQ(FindCharInText(Text, '\0'), Text + 5);
  EXPECT_EQ(FindCharInText("", 'a'), nullptr);
  EXPECT_EQ(FindCharInText(nullptr, 'a'), nullptr);
}

TEST(FindLastOf, LastDelimiterPositionFromOne) {
  // Positions count from 1, which leaves 0 to mean that no delimiter occurs. In "a.b.c" the last
  // dot has index 3, so the answer is 4.
  EXPECT_EQ(FindLastOf(".", "a.b.c"), 4);
  EXPECT_EQ(FindLastOf(".\\:", "C:\\x.y\\z"), 7);
  EXPECT_EQ(FindLastOf(".", "abc"), 0);
  EXPECT_EQ(FindLastOf(".", ""), 0);
  EXPECT_EQ(FindLastOf("", "a.b"), 0);
  EXPECT_EQ(FindLastOf(".", ".abc"), 1);
  // A zero byte in S never counts, even though the terminator of Delimiters would match it.
  EXPECT_EQ(FindLastOf(".", std::string("a.b\0c", 5)), 2);
}

struct TExtensionCase {
  const char* FileName;
  const char* Extension;
};

TEST(FileExtensionOf, Table) {
  // The last of '.', '\' and ':' decides: if it is a dot, the extension runs from there to the
  // end, otherwise it is empty. So "C:\pics.d\tiles" has none, while '/' does not count and
  // "./pics.d/tiles" gives ".d/tiles". Case is kept.
  const std::vector<TExtensionCase> Cases = {
      {"./tiles.bmp", ".bmp"},   {"tiles", ""},          {"archive.tar.gz", ".gz"},
      {"tiles.", "."},           {"C:\\pics.d\\tiles", ""}, {"C:tiles", ""},
      {"./pics.d/tiles", ".d/tiles"}, {"", ""},          {".", "."},
      {"TILES.BMP", ".BMP"},
  };
  for (const TExtensionCase& Case : Cases) {
    SCOPED_TRACE(Case.FileName);
    EXPECT_EQ(FileExtensionOf(Case.FileName), Case.Extension);
  }
}

}  // namespace

// The window's whole-number scale on scaled desktops, for the 640 x 480 frame.
#include "platform/DesktopScale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the whole multiple at which the frame opens, from the desktop's DPI and the work area.
// The DPI divided by 96 and rounded down is the wish; the work area then caps it, and the result
// stays at 1 or more. Each table row runs as its own named test.
struct TScaleCase {
  const char* Name;
  uint32_t Dpi;
  int32_t WorkWidth, WorkHeight;
  int32_t Expected;
};

class DesktopScaleCases : public testing::TestWithParam<TScaleCase> {};

TEST_P(DesktopScaleCases, OpensAtTheWholeMultiple) {
  const TScaleCase& Case = GetParam();
  EXPECT_EQ(WholeDesktopScale(Case.Dpi, 640, 480, Case.WorkWidth, Case.WorkHeight),
            Case.Expected);
}

// At 384 DPI the wish is 4, but 4 x 480 = 1920 rows exceed a 1900-pixel height, so 3 is expected.
// In the last row the width decides: 16384 / 640 gives 25, while the height would allow 34.
INSTANTIATE_TEST_SUITE_P(
    Frame640x480, DesktopScaleCases,
    testing::Values(
        TScaleCase{"Unscaled", 96, 3840, 2160, 1},
        TScaleCase{"OneAndAHalfRoundsDown", 144, 3840, 2160, 1},
        TScaleCase{"JustBelowDoubleRoundsDown", 191, 3840, 2160, 1},
        TScaleCase{"Double", 192, 3840, 2160, 2},
        TScaleCase{"TwoAndAHalfRoundsDown", 240, 3840, 2160, 2},
        TScaleCase{"Triple", 288, 3840, 2160, 3},
        TScaleCase{"QuadrupleFitsA4kWorkArea", 384, 3840, 2100, 4},
        TScaleCase{"QuadrupleCutToThreeByTheWorkAreasHeight", 384, 2560, 1900, 3},
        TScaleCase{"DoubleOnAFullHdLaptop", 192, 1920, 1040, 2},
        TScaleCase{"DoubleThatDoesNotFitStaysAtOne", 192, 1366, 738, 1},
        TScaleCase{"NarrowWorkAreaLimits", 288, 1300, 2160, 2},
        TScaleCase{"BelowBaseIsStillOne", 72, 3840, 2160, 1},
        TScaleCase{"ZeroDpiIsOne", 0, 3840, 2160, 1},
        TScaleCase{"WorkAreaSmallerThanTheFrameIsOne", 192, 320, 240, 1},
        TScaleCase{"EmptyWorkAreaIsOne", 192, 0, 0, 1},
        TScaleCase{"HugeDpiIsLimitedByTheWorkArea", 4294967295u, 16384, 16384, 25}),
    [](const testing::TestParamInfo<TScaleCase>& Info) { return std::string(Info.param.Name); });

// With a zero or negative frame side the work area no longer limits the result: 192 / 96 = 2
// stands although the area is only 100 x 100.
TEST(WholeDesktopScale, NoFrameTakesTheDpiAlone) {
  EXPECT_EQ(WholeDesktopScale(192, 0, 0, 100, 100), 2);
  EXPECT_EQ(WholeDesktopScale(288, 640, -1, 100, 100), 3);
}

}  // namespace

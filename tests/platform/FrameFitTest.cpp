// Placing the 640 x 480 frame in client areas of every kind.
#include "platform/FrameFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Failure messages show a rect as WxH+Left+Top.
void PrintTo(const TFrameRect& R, std::ostream* Out) {
  *Out << R.Width << 'x' << R.Height << '+' << R.Left << '+' << R.Top;
}

namespace {

// Expected is written left, top, width, height, while a failure message prints the size first.
struct TFitCase {
  const char* Name;
  int32_t ClientWidth, ClientHeight;
  TFrameRect Expected;
};

class FitFrameCases : public testing::TestWithParam<TFitCase> {};

TEST_P(FitFrameCases, PlacesTheFrame) {
  const TFitCase& Case = GetParam();
  EXPECT_EQ(FitFrame(Case.ClientWidth, Case.ClientHeight, 640, 480), Case.Expected);
}

// From the frame's size upward only whole multiples are used: 1279 x 959 stays at 1 and leaves 639
// and 479 spare pixels, halved down to 319 and 239. Below that size the tighter side sets a
// fractional scale: 640 x 240 gives 320 x 240. Neither side of a non-empty client's rect drops
// below one pixel, as 1000 x 1 shows.
INSTANTIATE_TEST_SUITE_P(
    Frame640x480, FitFrameCases,
    testing::Values(
        TFitCase{"SameSize", 640, 480, {0, 0, 640, 480}},
        TFitCase{"OneLessThanDoubleStaysAtOne", 1279, 959, {319, 239, 640, 480}},
        TFitCase{"ExactDouble", 1280, 960, {0, 0, 1280, 960}},
        TFitCase{"Xvfb1280x1024", 1280, 1024, {0, 32, 1280, 960}},
        TFitCase{"FullHdIsTwice", 1920, 1080, {320, 60, 1280, 960}},
        TFitCase{"QuadHdIsThrice", 2560, 1440, {320, 0, 1920, 1440}},
        TFitCase{"UltraHdIsFourTimes", 3840, 2160, {640, 120, 2560, 1920}},
        TFitCase{"TallWindowLimitedByWidth", 700, 2000, {30, 760, 640, 480}},
        TFitCase{"OddMarginsRoundTowardTheTopLeft", 643, 483, {1, 1, 640, 480}},
        TFitCase{"NarrowerShrinksKeepingShape", 320, 480, {0, 120, 320, 240}},
        TFitCase{"LowerShrinksKeepingShape", 640, 240, {160, 0, 320, 240}},
        TFitCase{"TinyKeepsOnePixel", 1, 1, {0, 0, 1, 1}},
        TFitCase{"Sliver", 1000, 1, {499, 0, 1, 1}},
        TFitCase{"EmptyClient", 0, 480, {0, 0, 0, 0}},
        TFitCase{"NegativeClient", -5, 480, {0, 0, 0, 0}},
        TFitCase{"HugeClient", 16384, 16384, {192, 2192, 16000, 12000}}),
    [](const testing::TestParamInfo<TFitCase>& Info) { return std::string(Info.param.Name); });

// A frame without area gives the zero rect even in a client area that has room.
TEST(FitFrame, EmptyFrameGivesEmptyRect) {
  EXPECT_EQ(FitFrame(640, 480, 0, 480), TFrameRect{});
  EXPECT_EQ(FitFrame(640, 480, 640, -1), TFrameRect{});
}

}  // namespace

namespace {

TEST(WholeScaleOf, NamesTheWholeScaleOrNone) {
  EXPECT_EQ(WholeScaleOf(FitFrame(3840, 2160, 640, 480), 640, 480), 4);
  EXPECT_EQ(WholeScaleOf(FitFrame(2560, 1440, 640, 480), 640, 480), 3);
  EXPECT_EQ(WholeScaleOf(FitFrame(1000, 700, 640, 480), 640, 480), 1);
  // A shrunken frame has no whole scale, so the answer is 0, as it is for an empty rect.
  EXPECT_EQ(WholeScaleOf(FitFrame(320, 480, 640, 480), 640, 480), 0);
  EXPECT_EQ(WholeScaleOf(TFrameRect{}, 640, 480), 0);
  // Both sides must agree: 1280 is twice 640, but 961 is not twice 480.
  EXPECT_EQ(WholeScaleOf(TFrameRect{0, 0, 1280, 961}, 640, 480), 0);
}

// The bars and the frame tile the client area exactly: every pixel is in one of them.
TEST(BorderRects, TileTheClientAreaWithTheFrame) {
  // The sizes cover bars on all four sides, uneven ones (643 leaves 1 pixel left and 2 right),
  // none at all, bars only above and below, and at 1281 x 961 a single spare column and row.
  for (const std::pair<int32_t, int32_t>& Client :
       {std::pair{3840, 2160}, std::pair{1000, 700}, std::pair{643, 483}, std::pair{640, 480},
        std::pair{320, 480}, std::pair{1281, 961}}) {
    const int32_t Width = Client.first;
    const int32_t Height = Client.second;
    const TFrameRect Place = FitFrame(Width, Height, 640, 480);
    // One counter per client pixel: a gap leaves 0 and an overlap gives 2 or more, so only an
    // exact tiling makes every counter 1.
    std::vector<int> Cover(static_cast<size_t>(Width) * static_cast<size_t>(Height));
    auto Paint = [&](const TFrameRect& R) {
      // A negative size would paint nothing in the loops below, so it is checked for itself.
      ASSERT_GE(R.Width, 0);
      ASSERT_GE(R.Height, 0);
      for (int32_t Y = R.Top; Y < R.Top + R.Height; ++Y)
        for (int32_t X = R.Left; X < R.Left + R.Width; ++X)
          ++Cover[static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)];
    };
    Paint(Place);
    for (const TFrameRect& Bar : BorderRects(Width, Height, Place)) Paint(Bar);
    EXPECT_EQ(std::count(Cover.begin(), Cover.end(), 1), std::ssize(Cover))
        << Width << "x" << Height;
  }
}

}  // namespace

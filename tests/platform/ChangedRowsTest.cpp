// The bands of changed rows that a window is sent: every changed row inside one, a band's ends
// changed, whichever pixel of the row changed; nothing for an unchanged frame; bands apart only
// across the unchanged rows asked for, and never more of them than a frame may have.
#include "platform/ChangedRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t Width = 7;
constexpr int32_t Pitch = 9;  // two pixels past each row that are not the frame's
constexpr int32_t Height = 6;

struct TBandCase {
  std::string Name;
  std::vector<std::pair<int32_t, int32_t>> Changed;  // (row, column) of each pixel altered
  TRowBand Want;
};

std::string CaseName(const testing::TestParamInfo<TBandCase>& Info) { return Info.param.Name; }

std::vector<uint32_t> Frame() {
  std::vector<uint32_t> Pixels(static_cast<size_t>(Pitch) * Height);
  for (size_t Index = 0; Index < Pixels.size(); ++Index)
    Pixels[Index] = 0x00102030u + static_cast<uint32_t>(Index);
  return Pixels;
}

// The bands as a list, to compare whole.
std::vector<TRowBand> Bands(const TRowBands& Got) {
  return std::vector<TRowBand>(Got.View().begin(), Got.View().end());
}

// With no split asked for (a gap as long as the frame), one band or none.
TRowBand OneBand(std::span<const uint32_t> Before, std::span<const uint32_t> After,
                 int32_t BandPitch, int32_t BandWidth, int32_t BandHeight) {
  const TRowBands Got = ChangedBands(Before, After, BandPitch, BandWidth, BandHeight, BandHeight);
  EXPECT_LE(Got.Count, 1u);
  return Got.Count == 0 ? TRowBand{} : Got.Bands[0];
}

class ChangedRowsCases : public testing::TestWithParam<TBandCase> {};

TEST_P(ChangedRowsCases, SpansFromTheFirstChangedRowToTheLast) {
  const TBandCase& Case = GetParam();
  const std::vector<uint32_t> Before = Frame();
  std::vector<uint32_t> After = Before;
  // One bit only: the smallest change a frame can have must still count.
  for (const auto& [Row, Column] : Case.Changed)
    After[static_cast<size_t>(Row) * Pitch + static_cast<size_t>(Column)] ^= 0x00000100u;
  EXPECT_EQ(OneBand(Before, After, Pitch, Width, Height), Case.Want);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ChangedRowsCases,
    testing::Values(TBandCase{"Unchanged", {}, {0, 0}},
                    TBandCase{"TopRowFirstPixel", {{0, 0}}, {0, 1}},
                    TBandCase{"BottomRowLastPixel", {{5, 6}}, {5, 1}},
                    TBandCase{"MiddleRowLastPixel", {{3, 6}}, {3, 1}},
                    TBandCase{"TwoRowsApart", {{1, 2}, {4, 5}}, {1, 4}},
                    TBandCase{"TopAndBottomRows", {{0, 3}, {5, 3}}, {0, 6}},
                    TBandCase{"EveryRow", {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, {0, 6}},
                    TBandCase{"PastTheRowsEndOnly", {{2, 7}, {4, 8}}, {0, 0}}),
    CaseName);

TEST(ChangedRows, AOneRowFrame) {
  const std::vector<uint32_t> Before{1, 2, 3};
  EXPECT_EQ(OneBand(Before, Before, 3, 3, 1), (TRowBand{0, 0}));
  EXPECT_EQ(OneBand(Before, std::vector<uint32_t>{1, 2, 4}, 3, 3, 1), (TRowBand{0, 1}));
}

TEST(ChangedRows, SpansTooSmallForTheSizesGiveTheWholeFrame) {
  const std::vector<uint32_t> Whole = Frame();
  // The last row needs no padding after it; a pixel less than its end is too few.
  const std::vector<uint32_t> Exact(Whole.begin(), Whole.end() - (Pitch - Width));
  const std::vector<uint32_t> Cut(Exact.begin(), Exact.end() - 1);
  EXPECT_EQ(OneBand(Whole, Exact, Pitch, Width, Height), (TRowBand{0, 0}));
  EXPECT_EQ(OneBand(Cut, Whole, Pitch, Width, Height), (TRowBand{0, Height}));
  EXPECT_EQ(OneBand(Whole, Whole, Width - 1, Width, Height), (TRowBand{0, Height}));
  // Split or not: rows that cannot be compared are all sent.
  EXPECT_EQ(Bands(ChangedBands(Cut, Whole, Pitch, Width, Height, 1)),
            (std::vector<TRowBand>{{0, Height}}));
}

TEST(ChangedRows, NoSizeNoRows) {
  const std::vector<uint32_t> Whole = Frame();
  EXPECT_EQ(ChangedBands(Whole, Whole, Pitch, 0, Height, 1).Count, 0u);
  EXPECT_EQ(ChangedBands(Whole, Whole, Pitch, Width, 0, 1).Count, 0u);
  EXPECT_EQ(ChangedBands(Whole, Whole, Pitch, -1, Height, 1).Count, 0u);
}

struct TBandsCase {
  std::string Name;
  int32_t MinGap;
  std::vector<int32_t> ChangedRows;
  std::vector<TRowBand> Want;
};

std::string BandsName(const testing::TestParamInfo<TBandsCase>& Info) { return Info.param.Name; }

constexpr int32_t TallHeight = 20;

class ChangedBandsCases : public testing::TestWithParam<TBandsCase> {};

TEST_P(ChangedBandsCases, SplitOnlyAcrossEnoughUnchangedRows) {
  const TBandsCase& Case = GetParam();
  std::vector<uint32_t> Before(static_cast<size_t>(Pitch) * TallHeight);
  for (size_t Index = 0; Index < Before.size(); ++Index)
    Before[Index] = static_cast<uint32_t>(Index * 2654435761u);
  std::vector<uint32_t> After = Before;
  for (const int32_t Row : Case.ChangedRows)
    After[static_cast<size_t>(Row) * Pitch + static_cast<size_t>(Row % Width)] ^= 1u;
  EXPECT_EQ(Bands(ChangedBands(Before, After, Pitch, Width, TallHeight, Case.MinGap)), Case.Want);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ChangedBandsCases,
    testing::Values(
        TBandsCase{"Unchanged", 3, {}, {}},
        TBandsCase{"OneRow", 3, {7}, {{7, 1}}},
        TBandsCase{"AGapShorterThanAskedJoins", 3, {2, 5}, {{2, 4}}},
        TBandsCase{"AGapAsLongAsAskedSplits", 3, {2, 6}, {{2, 1}, {6, 1}}},
        TBandsCase{"TopMiddleAndBottom", 3, {0, 1, 8, 18, 19}, {{0, 2}, {8, 1}, {18, 2}}},
        TBandsCase{"SplitBeforeTheBottomRow", 3, {3, 19}, {{3, 1}, {19, 1}}},
        TBandsCase{"ARunWithinABand", 3, {4, 5, 6, 7, 9}, {{4, 6}}},
        TBandsCase{"NoGapAskedStillJoinsNeighbours", 0, {2, 3, 5}, {{2, 2}, {5, 1}}},
        TBandsCase{"PastTheMostBandsTheLastReachesTheEnd",
                   1,
                   {0, 2, 4, 6, 8, 10, 12, 14, 16, 18},
                   {{0, 1}, {2, 1}, {4, 1}, {6, 1}, {8, 1}, {10, 1}, {12, 1}, {14, 5}}}),
    BandsName);

}  // namespace

// Rects: a frame wider than two of the compare's eight-pixel steps, with a few pixels over,
// so that a change is met in a whole step, in the tail, and from either end.
constexpr int32_t RectWidth = 21;
constexpr int32_t RectPitch = 23;
constexpr int32_t RectHeight = 10;
constexpr int32_t RectStrip = 4;  // strips of rows 0-3, 4-7 and the short 8-9

std::vector<uint32_t> RectFrame(int32_t FramePitch, int32_t FrameHeight) {
  std::vector<uint32_t> Pixels(static_cast<size_t>(FramePitch) * static_cast<size_t>(FrameHeight));
  for (size_t Index = 0; Index < Pixels.size(); ++Index)
    Pixels[Index] = static_cast<uint32_t>(Index * 2654435761u);
  return Pixels;
}

std::vector<TFrameRect> Rects(const TChangedRects& Got) {
  return std::vector<TFrameRect>(Got.View().begin(), Got.View().end());
}

struct TRectCase {
  std::string Name;
  std::vector<std::pair<int32_t, int32_t>> Changed;  // (row, column) of each pixel altered
  std::vector<TFrameRect> Want;                      // left, top, width, height
};

std::string RectName(const testing::TestParamInfo<TRectCase>& Info) { return Info.param.Name; }

class ChangedRectsCases : public testing::TestWithParam<TRectCase> {};

TEST_P(ChangedRectsCases, EachStripGetsTheSmallestRectHoldingItsChanges) {
  const TRectCase& Case = GetParam();
  const std::vector<uint32_t> Before = RectFrame(RectPitch, RectHeight);
  std::vector<uint32_t> After = Before;
  for (const auto& [Row, Column] : Case.Changed)
    After[static_cast<size_t>(Row) * RectPitch + static_cast<size_t>(Column)] ^= 0x00000100u;
  EXPECT_EQ(Rects(ChangedRects(Before, After, RectPitch, RectWidth, RectHeight, RectStrip)),
            Case.Want);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ChangedRectsCases,
    testing::Values(
        TRectCase{"Unchanged", {}, {}},
        TRectCase{"OnePixelInAWholeStep", {{1, 3}}, {{3, 1, 1, 1}}},
        TRectCase{"OnePixelInTheTail", {{2, 18}}, {{18, 2, 1, 1}}},
        TRectCase{"TheFirstAndLastPixelOfARow", {{0, 0}, {0, 20}}, {{0, 0, 21, 1}}},
        TRectCase{"TwoPixelsOfAStrip", {{1, 3}, {2, 17}}, {{3, 1, 15, 2}}},
        // Rows between a strip's first and last changed rows widen it on either side.
        TRectCase{"RowsBetweenWidenIt", {{4, 10}, {5, 2}, {6, 19}, {7, 10}}, {{2, 4, 18, 4}}},
        TRectCase{"AWiderRowBelowTheFirst", {{0, 9}, {3, 8}, {3, 12}}, {{8, 0, 5, 4}}},
        TRectCase{"ARowBetweenReachesTheLeftEdge", {{4, 1}, {5, 0}, {7, 1}}, {{0, 4, 2, 4}}},
        TRectCase{"ARowBetweenReachesTheRightEdge", {{0, 19}, {1, 20}, {3, 19}}, {{19, 0, 2, 4}}},
        TRectCase{"OneRectAStrip", {{3, 5}, {4, 6}, {9, 0}}, {{5, 3, 1, 1}, {6, 4, 1, 1}, {0, 9, 1, 1}}},
        TRectCase{"TheShortLastStrip", {{8, 20}, {9, 0}}, {{0, 8, 21, 2}}},
        TRectCase{"PastTheRowsEndOnly", {{2, 21}, {6, 22}}, {}}),
    RectName);

TEST(ChangedRects, EveryChangedPixelIsInARectAndEveryRectIsTight) {
  // Random frames against the plain rule, pixel by pixel: a rect that misses a change leaves
  // the window showing an old pixel, one too large costs only time, so both are looked for.
  uint32_t Seed = 12345u;
  const auto Next = [&Seed] { return Seed = Seed * 1664525u + 1013904223u; };
  for (int32_t Round = 0; Round < 200; ++Round) {
    const int32_t Width = 1 + static_cast<int32_t>(Next() % 40);
    const int32_t Height = 1 + static_cast<int32_t>(Next() % 40);
    const int32_t Strip = static_cast<int32_t>(Next() % 7);
    std::vector<uint32_t> Before(static_cast<size_t>(Width) * static_cast<size_t>(Height));
    for (uint32_t& Pixel : Before) Pixel = Next();
    std::vector<uint32_t> After = Before;
    const int32_t Changes = static_cast<int32_t>(Next() % 12);
    for (int32_t Change = 0; Change < Changes; ++Change)
      After[Next() % After.size()] ^= 1u << (Next() % 32);
    const TChangedRects Got = ChangedRects(Before, After, Width, Width, Height, Strip);
    const int32_t Rows = std::min(Height, std::max({Strip, (Height + 31) / 32, 1}));
    std::vector<TFrameRect> Want;
    for (int32_t Top = 0; Top < Height; Top += Rows) {
      int32_t Left = Width, Right = -1, First = -1, Last = -1;
      for (int32_t Row = Top; Row < std::min(Height, Top + Rows); ++Row)
        for (int32_t Column = 0; Column < Width; ++Column) {
          const size_t At = static_cast<size_t>(Row) * static_cast<size_t>(Width) +
                            static_cast<size_t>(Column);
          if (Before[At] == After[At]) continue;
          Left = std::min(Left, Column);
          Right = std::max(Right, Column);
          if (First < 0) First = Row;
          Last = Row;
        }
      if (First >= 0) Want.push_back(TFrameRect{Left, First, Right - Left + 1, Last - First + 1});
    }
    ASSERT_EQ(Rects(Got), Want) << "round " << Round << ", " << Width << " x " << Height
                                << ", strips of " << Strip;
  }
}

TEST(ChangedRects, ATallFrameHasNoMoreRectsThanAFrameMayHave) {
  constexpr int32_t Tall = 100;
  std::vector<uint32_t> Before = RectFrame(RectWidth, Tall);
  std::vector<uint32_t> After = Before;
  for (int32_t Row = 0; Row < Tall; ++Row) After[static_cast<size_t>(Row) * RectWidth] ^= 1u;
  // Strips of one row asked for; 100 rows in at most 32 rects takes strips of four.
  const TChangedRects Got = ChangedRects(Before, After, RectWidth, RectWidth, Tall, 1);
  ASSERT_EQ(Got.Count, 25u);
  EXPECT_EQ(Got.Rects[24], (TFrameRect{0, 96, 1, 4}));
}

TEST(ChangedRects, SpansTooSmallGiveTheWholeFrameAndNoSizeNothing) {
  const std::vector<uint32_t> Whole = RectFrame(RectPitch, RectHeight);
  const std::vector<uint32_t> Cut(Whole.begin(), Whole.end() - (RectPitch - RectWidth) - 1);
  const std::vector<TFrameRect> All{{0, 0, RectWidth, RectHeight}};
  EXPECT_EQ(Rects(ChangedRects(Cut, Whole, RectPitch, RectWidth, RectHeight, RectStrip)), All);
  EXPECT_EQ(Rects(ChangedRects(Whole, Whole, RectWidth - 1, RectWidth, RectHeight, RectStrip)),
            All);
  EXPECT_EQ(ChangedRects(Whole, Whole, RectPitch, 0, RectHeight, RectStrip).Count, 0u);
  EXPECT_EQ(ChangedRects(Whole, Whole, RectPitch, RectWidth, -1, RectStrip).Count, 0u);
}

TEST(ChangedRects, ScaledRectsAreTheTargetsPixels) {
  TChangedRects Got = WholeRect(640, 480);
  Got.Rects[Got.Count++] = TFrameRect{3, 5, 7, 2};
  EXPECT_EQ(Rects(ScaledRects(Got, 3)),
            (std::vector<TFrameRect>{{0, 0, 1920, 1440}, {9, 15, 21, 6}}));
}

// The bands of changed rows that a window is sent: every changed row inside one, a band's ends
// changed, whichever pixel of the row changed; nothing for an unchanged frame; bands apart only
// across the unchanged rows asked for, and never more of them than a frame may have.
#include "platform/ChangedRows.h"

#include <gtest/gtest.h>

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

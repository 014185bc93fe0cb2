// The band of changed rows that a window is sent: every changed row inside it, at its very
// ends, whichever pixel of the row changed; nothing for an unchanged frame.
#include "platform/ChangedRows.h"

#include <gtest/gtest.h>

#include <cstddef>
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

class ChangedRowsCases : public testing::TestWithParam<TBandCase> {};

TEST_P(ChangedRowsCases, SpansFromTheFirstChangedRowToTheLast) {
  const TBandCase& Case = GetParam();
  const std::vector<uint32_t> Before = Frame();
  std::vector<uint32_t> After = Before;
  // One bit only: the smallest change a frame can have must still count.
  for (const auto& [Row, Column] : Case.Changed)
    After[static_cast<size_t>(Row) * Pitch + static_cast<size_t>(Column)] ^= 0x00000100u;
  EXPECT_EQ(ChangedRows(Before, After, Pitch, Width, Height), Case.Want);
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
  EXPECT_EQ(ChangedRows(Before, Before, 3, 3, 1), (TRowBand{0, 0}));
  EXPECT_EQ(ChangedRows(Before, std::vector<uint32_t>{1, 2, 4}, 3, 3, 1), (TRowBand{0, 1}));
}

TEST(ChangedRows, SpansTooSmallForTheSizesGiveTheWholeFrame) {
  const std::vector<uint32_t> Whole = Frame();
  // The last row needs no padding after it; a pixel less than its end is too few.
  const std::vector<uint32_t> Exact(Whole.begin(), Whole.end() - (Pitch - Width));
  const std::vector<uint32_t> Cut(Exact.begin(), Exact.end() - 1);
  EXPECT_EQ(ChangedRows(Whole, Exact, Pitch, Width, Height), (TRowBand{0, 0}));
  EXPECT_EQ(ChangedRows(Cut, Whole, Pitch, Width, Height), (TRowBand{0, Height}));
  EXPECT_EQ(ChangedRows(Whole, Whole, Width - 1, Width, Height), (TRowBand{0, Height}));
}

TEST(ChangedRows, NoSizeNoRows) {
  const std::vector<uint32_t> Whole = Frame();
  EXPECT_EQ(ChangedRows(Whole, Whole, Pitch, 0, Height), (TRowBand{0, 0}));
  EXPECT_EQ(ChangedRows(Whole, Whole, Pitch, Width, 0), (TRowBand{0, 0}));
  EXPECT_EQ(ChangedRows(Whole, Whole, Pitch, -1, Height), (TRowBand{0, 0}));
}

}  // namespace

// Fills and block copies write exactly their pixels, for every run width around the vector
// block and its overlapping last block.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "soft3d/PixelRuns.h"

namespace {

constexpr uint32_t Guard = 0xDEADBEEFu;
constexpr int32_t Margin = 9;  // more than one block either side

TEST(SoftPixelRuns, FillWritesEveryPixelOfTheRunAndNoOther) {
  for (int32_t Count = 0; Count <= 40; ++Count) {
    // An odd start: runs begin anywhere in a row.
    std::vector<uint32_t> Row(static_cast<size_t>(Count + 2 * Margin) + 1, Guard);
    FillPixels(Row.data() + Margin + 1, Count, 0xFF102030u);
    for (int32_t Index = 0; Index < static_cast<int32_t>(Row.size()); ++Index) {
      const bool Inside = Index >= Margin + 1 && Index < Margin + 1 + Count;
      ASSERT_EQ(Row[static_cast<size_t>(Index)], Inside ? 0xFF102030u : Guard)
          << "count " << Count << ", index " << Index;
    }
  }
}

TEST(SoftPixelRuns, BlockCopyMovesEachRowAndLeavesTheGapsBetweenRows) {
  constexpr int32_t Rows = 3;
  for (int32_t Width = 1; Width <= 40; ++Width) {
    const int64_t SrcPitch = Width + 5;
    const int64_t DstPitch = Width + 2 * Margin;
    std::vector<uint32_t> Src(static_cast<size_t>(SrcPitch * Rows));
    for (size_t Index = 0; Index < Src.size(); ++Index)
      Src[Index] = static_cast<uint32_t>(Index) * 2654435761u;
    std::vector<uint32_t> Dst(static_cast<size_t>(DstPitch * (Rows + 2)), Guard);
    CopyPixelBlock(Dst.data() + DstPitch + Margin, DstPitch, Src.data() + 1, SrcPitch, Width, Rows);
    for (int64_t Row = 0; Row < Rows + 2; ++Row)
      for (int64_t Column = 0; Column < DstPitch; ++Column) {
        const bool Inside = Row >= 1 && Row <= Rows && Column >= Margin && Column < Margin + Width;
        const uint32_t Expected =
            Inside ? Src[static_cast<size_t>((Row - 1) * SrcPitch + 1 + Column - Margin)] : Guard;
        ASSERT_EQ(Dst[static_cast<size_t>(Row * DstPitch + Column)], Expected)
            << "width " << Width << ", row " << Row << ", column " << Column;
      }
  }
}

}  // namespace

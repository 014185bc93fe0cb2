// The fixed-algorithm generator: known outputs, reproducible restarts, fair draws of 0..2.
#include "world/URandom.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(Random, MatchesThePublishedPcg32Sequence) {
  // Reference outputs of PCG32 for our stream, computed independently; pinned so that the
  // non-players wander the same way on every platform and compiler.
  TRandom Random(0x2545F4914F6CDD1Du);
  EXPECT_EQ(Random.NextUInt32(), 0xe973b803u);
  EXPECT_EQ(Random.NextUInt32(), 0xc7009814u);
  EXPECT_EQ(Random.NextUInt32(), 0x39d0e548u);
  EXPECT_EQ(Random.NextUInt32(), 0xfa897dcau);
}

TEST(Random, DrawsBelowThreeArePinned) {
  TRandom Random(0x2545F4914F6CDD1Du);
  const std::vector<uint32_t> Expected = {1, 2, 2, 0, 1, 2, 1, 0, 2, 2,
                                          2, 1, 1, 0, 0, 1, 0, 1, 2, 1};
  for (size_t Index = 0; Index < Expected.size(); ++Index) {
    SCOPED_TRACE(Index);
    EXPECT_EQ(Random.NextBelow(3), Expected[Index]);
  }
}

TEST(Random, ResetStartsTheSameSequenceAgain) {
  TRandom Random(7);
  std::vector<uint32_t> First;
  for (int32_t I = 0; I < 100; ++I) First.push_back(Random.NextUInt32());
  Random.Reset();
  for (int32_t I = 0; I < 100; ++I) EXPECT_EQ(Random.NextUInt32(), First[static_cast<size_t>(I)]);
  TRandom Other(8);
  EXPECT_NE(Other.NextUInt32(), First[0]);
}

TEST(Random, ThreeWayDrawsAreInRangeAndEven) {
  // The sequence is fixed, so the bounds below are not a matter of luck.
  TRandom Random(1);
  std::array<int32_t, 3> Counts{};
  constexpr int32_t Draws = 30000;
  for (int32_t I = 0; I < Draws; ++I) {
    const uint32_t Value = Random.NextBelow(3);
    ASSERT_LT(Value, 3u);
    ++Counts[Value];
  }
  for (int32_t Count : Counts) {
    EXPECT_GT(Count, Draws / 3 - 300);
    EXPECT_LT(Count, Draws / 3 + 300);
  }
  EXPECT_EQ(Random.NextBelow(0), 0u);
  EXPECT_EQ(Random.NextBelow(1), 0u);
}

}  // namespace

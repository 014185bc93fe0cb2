// The tick figures: percentiles by nearest rank and the summary line.
#include "util/TickStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks Percentile against a table of cases, then feeds TTickStats start and end times in
// microseconds and compares its whole summary line. Nearest rank means the sample at position
// ceil(Fraction * count), counted from 1 in sorted order, so a result is a recorded sample and not
// a blend of two.
struct TPercentileCase {
  // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* Name;
  std::vector<uint64_t> Samples;
  double Fraction;
  uint64_t Expected;
};

class PercentileTest : public ::testing::TestWithParam<TPercentileCase> {};

TEST_P(PercentileTest, NearestRank) {
  EXPECT_EQ(Percentile(GetParam().Samples, GetParam().Fraction), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PercentileTest,
    ::testing::Values(TPercentileCase{"NoSamples", {}, 0.5, 0},
                      TPercentileCase{"OneSample", {7}, 0.99, 7},
                      TPercentileCase{"MedianOfOdd", {5, 1, 3}, 0.5, 3},
                      TPercentileCase{"MedianOfEvenTakesLower", {4, 1, 3, 2}, 0.5, 2},
                      // 100 samples 1..100: the 99th percentile is 99, not the maximum.
                      TPercentileCase{"NinetyNinthOfHundred",
                                      [] {
                                        std::vector<uint64_t> All;
                                        // Filled from 100 down, so the answer is right only if
                                        // Percentile orders the samples itself. The loop stops at
                                        // 0, before the unsigned value could wrap.
                                        for (uint64_t Value = 100; Value >= 1; --Value)
                                          All.push_back(Value);
                                        return All;
                                      }(),
                                      0.99, 99}),
    [](const ::testing::TestParamInfo<TPercentileCase>& Info) { return Info.param.Name; });

TEST(TickStatsTest, SummaryCountsIntervalsBetweenTickStarts) {
  TTickStats Stats;
  // Four ticks 10 ms apart, then one 20 ms later; each takes 1 ms, the slow one 3 ms.
  const uint64_t Starts[] = {0, 10'000, 20'000, 30'000, 50'000};
  // Five starts span 50 ms and give four intervals: 4 / 0.05 s = 80 ticks/s. Sorted, the intervals
  // are 10, 10, 10, 20, so rank 2 gives the median 10 and rank 4 the 99th percentile 20. The five
  // durations give ranks 3 and 5: 1 ms and 3 ms.
  for (const uint64_t Start : Starts) Stats.Record(Start, Start + (Start == 30'000 ? 3'000 : 1'000));
  EXPECT_EQ(Stats.Summary(),
            "5 ticks in 0.05 s (80.00 ticks/s); interval median 10.00 ms, 99th percentile "
            "20.00 ms; Tick median 1.00 ms, 99th percentile 3.00 ms");
}

TEST(TickStatsTest, NoTicksGiveZeroesNotADivisionByZero) {
  EXPECT_EQ(TTickStats().Summary(),
            "0 ticks in 0.00 s (0.00 ticks/s); interval median 0.00 ms, 99th percentile "
            "0.00 ms; Tick median 0.00 ms, 99th percentile 0.00 ms");
}

}  // namespace

// Tick intervals and durations, and their one-line summary.
#include "util/TickStats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

void TTickStats::Record(uint64_t BeganUs, uint64_t EndedUs) {
  if (FDurations.empty()) {
    FFirstBegan = BeganUs;
  } else {
    FIntervals.push_back(BeganUs - FLastBegan);
  }
  FLastBegan = BeganUs;
  FDurations.push_back(EndedUs >= BeganUs ? EndedUs - BeganUs : 0);
}

std::string TTickStats::Summary() const {
  const double Seconds = static_cast<double>(FLastBegan - FFirstBegan) / 1e6;
  // Ticks per second counts the intervals, which is what the seconds span.
  const double Rate = Seconds > 0 ? static_cast<double>(FIntervals.size()) / Seconds : 0.0;
  const auto Ms = [](uint64_t Us) { return static_cast<double>(Us) / 1000.0; };
  char Line[256];
  std::snprintf(Line, sizeof Line,
                "%zu ticks in %.2f s (%.2f ticks/s); interval median %.2f ms, 99th percentile "
                "%.2f ms; Tick median %.2f ms, 99th percentile %.2f ms",
                FDurations.size(), Seconds, Rate, Ms(Percentile(FIntervals, 0.5)),
                Ms(Percentile(FIntervals, 0.99)), Ms(Percentile(FDurations, 0.5)),
                Ms(Percentile(FDurations, 0.99)));
  return Line;
}

uint64_t Percentile(std::vector<uint64_t> Samples, double Fraction) {
  if (Samples.empty()) return 0;
  // Nearest rank: the smallest sample with at least Fraction of all at or below it.
  const double Rank = std::ceil(Fraction * static_cast<double>(Samples.size()));
  const size_t Index = static_cast<size_t>(std::clamp(Rank, 1.0, static_cast<double>(Samples.size()))) - 1;
  std::nth_element(Samples.begin(), Samples.begin() + static_cast<ptrdiff_t>(Index), Samples.end());
  return Samples[Index];
}

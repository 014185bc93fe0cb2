// Tick pacing figures a user can ask for: how often the timer ticked and how long each tick
// took, summed up in one line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TTickStats {
public:
  // One tick that began and ended at these times, microseconds on a steady clock.
  void Record(uint64_t BeganUs, uint64_t EndedUs);
  // "N ticks in S s (R ticks/s); interval median M ms, 99th percentile P ms; Tick median
  // M ms, 99th percentile P ms". Seconds run from the first tick's start to the last one's.
  std::string Summary() const;

private:
  std::vector<uint64_t> FIntervals;  // between the starts of consecutive ticks
  std::vector<uint64_t> FDurations;
  uint64_t FFirstBegan = 0;
  uint64_t FLastBegan = 0;
};

// The value below which Fraction of the samples lie (nearest rank); 0 for no samples.
uint64_t Percentile(std::vector<uint64_t> Samples, double Fraction);

// A small fixed-algorithm pseudo-random generator (PCG32), so that the same seed gives the same
// numbers with every compiler and standard library.
#pragma once

#include <cstdint>

class TRandom {
public:
  explicit TRandom(uint64_t Seed);

  // Back to the state the constructor made.
  void Reset();
  uint32_t NextUInt32();
  // Uniform over 0 .. Bound - 1; Bound 0 gives 0.
  uint32_t NextBelow(uint32_t Bound);

private:
  uint64_t FSeed;
  uint64_t FState = 0;
};

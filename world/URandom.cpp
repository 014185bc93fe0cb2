// A small fixed-algorithm pseudo-random generator (PCG32), so that the same seed gives the same
// numbers with every compiler and standard library.
#include "world/URandom.h"

namespace {

constexpr uint64_t Multiplier = 6364136223846793005u;
// PCG's default stream; any odd increment would do.
constexpr uint64_t Increment = 1442695040888963407u;

}  // namespace

TRandom::TRandom(uint64_t Seed) : FSeed(Seed) { Reset(); }

void TRandom::Reset() {
  // PCG's seeding: one step from zero, add the seed, one more step.
  FState = 0;
  NextUInt32();
  FState += FSeed;
  NextUInt32();
}

uint32_t TRandom::NextUInt32() {
  const uint64_t Old = FState;
  FState = Old * Multiplier + Increment;  // unsigned: wraps by definition
  const uint32_t XorShifted = static_cast<uint32_t>(((Old >> 18) ^ Old) >> 27);
  const uint32_t Rotation = static_cast<uint32_t>(Old >> 59);
  // (32 - Rotation) & 31 keeps the shift below 32 when Rotation is 0.
  return (XorShifted >> Rotation) | (XorShifted << ((32 - Rotation) & 31));
}

uint32_t TRandom::NextBelow(uint32_t Bound) {
  if (Bound == 0) return 0;
  // Reject the few lowest values that would make some results one draw likelier than others.
  const uint32_t Threshold = (0u - Bound) % Bound;
  for (;;) {
    const uint32_t Value = NextUInt32();
    if (Value >= Threshold) return Value % Bound;
  }
}

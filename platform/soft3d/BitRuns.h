// Runs of set bits in a row of 64-bit coverage words (bit b of word w is pixel 64w + b),
// handed out as pixel ranges; a run may cross any number of word boundaries.
#pragma once

#include <bit>
#include <cstdint>

class TBitRuns {
public:
  // Takes the word for pixels [Base, Base + 64), words in increasing order; calls
  // Write(Begin, End) for each run that ends inside it.
  template <typename TWrite>
  void Feed(uint64_t Bits, int32_t Base, TWrite&& Write) {
    int32_t Position = 0;
    while (Position < 64) {
      const uint64_t Rest = Bits >> Position;
      if (FStart < 0) {
        if (Rest == 0) return;
        Position += std::countr_zero(Rest);
        FStart = Base + Position;
      } else {
        const int32_t Ones = std::countr_one(Rest);
        if (Position + Ones >= 64) return;  // the run goes on into the next word
        Position += Ones;
        Write(FStart, Base + Position);
        FStart = -1;
      }
    }
  }
  // Ends a run still open at the row's end, pixel Limit.
  template <typename TWrite>
  void Finish(int32_t Limit, TWrite&& Write) {
    if (FStart >= 0) Write(FStart, Limit);
    FStart = -1;
  }

private:
  int32_t FStart = -1;  // the open run's first pixel, or -1 outside a run
};

// Arrow keys held per tick, from a script such as "R*40,DR*10,-*5".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Bits of the keys held in one tick.
constexpr uint8_t KeyUp = 1;
constexpr uint8_t KeyDown = 2;
constexpr uint8_t KeyLeft = 4;
constexpr uint8_t KeyRight = 8;

class TKeyScript {
public:
  // Comma-separated KEYS*COUNT items: KEYS is U, D, L, R in any combination, or '-' for
  // none; COUNT a whole number of ticks from 1 up. An empty script holds no keys.
  // Throws TUsageError naming the faulty item.
  static TKeyScript Parse(const std::string& Script);

  // The keys held in tick Tick (0 first); none past the script's end.
  uint8_t KeysAt(int64_t Tick) const;
  // Ticks the script covers.
  int64_t Length() const { return FEnds.empty() ? 0 : FEnds.back(); }

private:
  std::vector<uint8_t> FKeys;
  std::vector<int64_t> FEnds;  // first tick after each item, ascending
};

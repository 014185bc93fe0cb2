// Arrow keys held per tick, from a script such as "R*40,DR*10,-*5".
#include "tools/maze-capture/KeyScript.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "game/UUsageError.h"

namespace {

[[noreturn]] void FailItem(std::string_view Item, const std::string& Reason) {
  throw TUsageError("bad --keys item '" + std::string(Item) + "': " + Reason);
}

// Bits are combined, so "DR" holds both arrows, a repeated letter changes nothing and opposite
// arrows may be held together.
uint8_t ParseKeys(std::string_view Item, std::string_view Keys) {
  if (Keys.empty()) FailItem(Item, "no keys before '*' (use '-' for none)");
  if (Keys == "-") return 0;
  uint8_t Result = 0;
  for (const char Key : Keys) {
    switch (Key) {
      case 'U': Result |= KeyUp; break;
      case 'D': Result |= KeyDown; break;
      case 'L': Result |= KeyLeft; break;
      case 'R': Result |= KeyRight; break;
      // FailItem never returns, so this case cannot run on into the default.
      case '-': FailItem(Item, "'-' stands alone, for no key");
      default: FailItem(Item, std::string("unknown key '") + Key + "' (keys are U, D, L, R)");
    }
  }
  return Result;
}

// A count of at least 1 keeps the running ends strictly rising, which the binary search in KeysAt
// relies on.
int32_t ParseCount(std::string_view Item, std::string_view Text) {
  int32_t Count = 0;
  const char* End = Text.data() + Text.size();
  const auto [Stop, Error] = std::from_chars(Text.data(), End, Count);
  if (Text.empty() || Error != std::errc() || Stop != End || Count < 1)
    FailItem(Item, "the count after '*' must be a whole number from 1 to 2147483647");
  return Count;
}

}  // namespace

// FKeys and FEnds grow in step, one entry per item, each end being the first tick after its item.
// "R*40,DR*10,-*5" gives the ends 40, 50 and 55.
TKeyScript TKeyScript::Parse(const std::string& Script) {
  TKeyScript Result;
  if (Script.empty()) return Result;
  int64_t End = 0;
  std::string_view Rest = Script;
  while (true) {
    const size_t Comma = Rest.find(',');
    // Without a comma, substr takes all that remains, the last item. A trailing comma leaves an
    // empty rest, which the next pass rejects.
    const std::string_view Item = Rest.substr(0, Comma);
    const size_t Star = Item.find('*');
    if (Item.empty()) throw TUsageError("bad --keys script '" + Script + "': an empty item");
    if (Star == std::string_view::npos) FailItem(Item, "expected KEYS*COUNT");
    Result.FKeys.push_back(ParseKeys(Item, Item.substr(0, Star)));
    // Items are at most 2^31 - 1 ticks each and there are fewer than 2^32 of them, so the
    // 64-bit running end cannot overflow.
    End += ParseCount(Item, Item.substr(Star + 1));
    Result.FEnds.push_back(End);
    if (Comma == std::string_view::npos) break;
    Rest = Rest.substr(Comma + 1);
  }
  return Result;
}

uint8_t TKeyScript::KeysAt(int64_t Tick) const {
  if (Tick < 0) return 0;
  // Finds the first end greater than Tick: with ends 40, 50 and 55, tick 39 is in the first item,
  // tick 40 in the second, and from 55 on no key is held.
  const auto Item = std::upper_bound(FEnds.begin(), FEnds.end(), Tick);
  if (Item == FEnds.end()) return 0;
  return FKeys[static_cast<size_t>(Item - FEnds.begin())];
}

// Game controllers in the browser as the four arrow keys.
#include "platform/web/WebControllers.h"

#include <bitset>
#include <cmath>

#include "platform/ControllerArrows.h"

namespace {

// Bits of the arrows held by the last reading: left, up, right, down (VK_LEFT onward).
std::bitset<4> HeldArrows;

constexpr double FullTravel = 32767.0;

}  // namespace

int32_t StickAxisOfTravel(double Travel) {
  if (std::isnan(Travel)) return 0;
  const double Clamped = Travel < -1.0 ? -1.0 : (Travel > 1.0 ? 1.0 : Travel);
  return static_cast<int32_t>(std::lround(Clamped * FullTravel));
}

void SetBrowserControllers(std::span<const TBrowserController> Controllers) {
  HeldArrows.reset();
  for (const TBrowserController& Pad : Controllers) {
    const TControllerState State{Pad.Up, Pad.Down, Pad.Left, Pad.Right,
                                 StickAxisOfTravel(Pad.StickX), StickAxisOfTravel(Pad.StickY)};
    for (int32_t Key = VK_LEFT; Key <= VK_DOWN; ++Key)
      if (ControllerHoldsArrow(State, Key)) HeldArrows.set(static_cast<size_t>(Key - VK_LEFT));
  }
}

bool IsControllerArrowDown(int32_t VirtualKey) {
  if (VirtualKey < VK_LEFT || VirtualKey > VK_DOWN) return false;
  return HeldArrows.test(static_cast<size_t>(VirtualKey - VK_LEFT));
}

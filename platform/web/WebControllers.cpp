// Game controllers in the browser as the four arrow keys.
#include "platform/web/WebControllers.h"

#include <bitset>
#include <cmath>

#include "platform/StickDeadZone.h"
#include "platform/Win32Api.h"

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
    const int32_t X = StickAxisOfTravel(Pad.StickX);
    const int32_t Y = StickAxisOfTravel(Pad.StickY);
    HeldArrows[0] = HeldArrows[0] || Pad.Left || IsStickPushed(X, -1);
    HeldArrows[1] = HeldArrows[1] || Pad.Up || IsStickPushed(Y, -1);
    HeldArrows[2] = HeldArrows[2] || Pad.Right || IsStickPushed(X, 1);
    HeldArrows[3] = HeldArrows[3] || Pad.Down || IsStickPushed(Y, 1);
  }
}

bool IsControllerArrowDown(int32_t VirtualKey) {
  if (VirtualKey < VK_LEFT || VirtualKey > VK_DOWN) return false;
  return HeldArrows.test(static_cast<size_t>(VirtualKey - VK_LEFT));
}

// Game controllers in the browser, as the controller rule takes them.
#include "platform/web/WebControllers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input/KeyState.h"

namespace {

// Holds the latest controller sample between its writer and its readers. SetBrowserControllers
// overwrites it, turning stick travel into integers, and ReadBrowserControllers copies it out
// without consuming it, so repeated reads agree.
std::array<TControllerState, MaxControllers> LastReading{};
size_t LastCount = 0;

constexpr double FullTravel = 32767.0;

}  // namespace

int32_t StickAxisOfTravel(double Travel) {
  // NaN would pass through the clamp below, since its comparisons are false, and has no meaningful
  // rounded integer.
  if (std::isnan(Travel)) return 0;
  const double Clamped = Travel < -1.0 ? -1.0 : (Travel > 1.0 ? 1.0 : Travel);
  // Rounds halves away from zero: 0.5 gives 16383.5, stored as 16384, and -0.5 gives -16384.
  return static_cast<int32_t>(std::lround(Clamped * FullTravel));
}

void SetBrowserControllers(std::span<const TBrowserController> Controllers) {
  LastCount = std::min(Controllers.size(), LastReading.size());
  for (size_t Index = 0; Index < LastCount; ++Index) {
    const TBrowserController& Pad = Controllers[Index];
    LastReading[Index] = TControllerState{Pad.Up, Pad.Down, Pad.Left, Pad.Right,
                                          StickAxisOfTravel(Pad.StickX),
                                          StickAxisOfTravel(Pad.StickY)};
  }
}

size_t ReadBrowserControllers(std::span<TControllerState> Readings) {
  const size_t Count = std::min(LastCount, Readings.size());
  std::copy_n(LastReading.begin(), Count, Readings.begin());
  return Count;
}

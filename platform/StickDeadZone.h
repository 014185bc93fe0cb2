// When a controller's analogue stick counts as an arrow key.
#pragma once

#include <cstdint>

// A quarter of the travel: sticks at rest report a few thousand either way, and some
// worn ones more, which must not walk the player.
constexpr int32_t StickDeadZone = 8192;

// Whether an axis reading (-32768..32767) pushes toward Sign (-1 or +1) past the dead zone.
constexpr bool IsStickPushed(int32_t Axis, int32_t Sign) {
  return Axis * Sign > StickDeadZone;
}

// Game controllers in the browser (the Gamepad API's standard mapping), read for the
// held-keys record by the rule every platform shares (platform/input/ControllerRule.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/input/ControllerRule.h"

// One controller as the browser reports it: buttons 12 to 15 (the D-pad) and axes 0 and 1
// (the left stick, -1 to 1, down and right positive).
struct TBrowserController {
  bool Up = false;
  bool Down = false;
  bool Left = false;
  bool Right = false;
  double StickX = 0.0;
  double StickY = 0.0;
};

// A stick's travel (-1 to 1) as an axis reading of -32767 to 32767, the scale the dead zone is
// written in. Readings out of range are clamped; one that is not a number counts as at rest.
int32_t StickAxisOfTravel(double Travel);

// Replaces the controllers' last reading; the browser's loop samples them before each turn's
// ticks. An empty span: no controller is connected. Beyond MaxControllers they are ignored.
void SetBrowserControllers(std::span<const TBrowserController> Controllers);
// The last reading (a TControllerReader, platform/input/KeyState.h).
size_t ReadBrowserControllers(std::span<TControllerState> Readings);

// Game controllers in the browser (the Gamepad API's standard mapping) read as the four arrow
// keys, by the rule every platform shares (platform/ControllerArrows.h).
#pragma once

#include <cstdint>
#include <span>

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
// ticks. An empty span: no controller is connected.
void SetBrowserControllers(std::span<const TBrowserController> Controllers);
// Whether VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN is held on any controller of the last reading.
bool IsControllerArrowDown(int32_t VirtualKey);

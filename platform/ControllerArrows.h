// The controller rule every platform's window layer feeds: a controller's D-pad and left stick
// read as the four arrow keys.
#pragma once

#include <cstdint>

#include "platform/StickDeadZone.h"
#include "platform/Win32Api.h"

// One controller as its platform reports it: the D-pad's four buttons, and the left stick on
// the -32768..32767 scale, right and down positive.
struct TControllerState {
  bool Up = false;
  bool Down = false;
  bool Left = false;
  bool Right = false;
  int32_t StickX = 0;
  int32_t StickY = 0;
};

// Whether the controller holds VirtualKey: an arrow whose D-pad button is down or toward which
// the stick is pushed past the dead zone. False for every key that is not an arrow.
constexpr bool ControllerHoldsArrow(const TControllerState& State, int32_t VirtualKey) {
  switch (VirtualKey) {
    case VK_LEFT: return State.Left || IsStickPushed(State.StickX, -1);
    case VK_RIGHT: return State.Right || IsStickPushed(State.StickX, 1);
    case VK_UP: return State.Up || IsStickPushed(State.StickY, -1);
    case VK_DOWN: return State.Down || IsStickPushed(State.StickY, 1);
    default: return false;
  }
}

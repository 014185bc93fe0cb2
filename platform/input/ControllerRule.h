// The controller rule every platform's window layer feeds: a controller's D-pad and left stick
// walk as the arrow keys do.
#pragma once

#include <cstdint>

#include "platform/input/Actions.h"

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

// A quarter of the travel: sticks at rest report a few thousand either way, and some worn ones
// more, which must not walk the player.
constexpr int32_t StickDeadZone = 8192;

// Whether an axis reading pushes toward Sign (-1 or +1) past the dead zone.
constexpr bool IsStickPushed(int32_t Axis, int32_t Sign) { return Axis * Sign > StickDeadZone; }

// Whether the controller holds Action: a walk whose D-pad button is down or toward which the
// stick is pushed past the dead zone. A controller holds no other action.
constexpr bool ControllerHoldsAction(const TControllerState& State, TAction Action) {
  switch (Action) {
    case TAction::WalkLeft: return State.Left || IsStickPushed(State.StickX, -1);
    case TAction::WalkRight: return State.Right || IsStickPushed(State.StickX, 1);
    case TAction::WalkUp: return State.Up || IsStickPushed(State.StickY, -1);
    case TAction::WalkDown: return State.Down || IsStickPushed(State.StickY, 1);
    default: return false;
  }
}

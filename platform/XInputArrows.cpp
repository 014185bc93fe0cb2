// XInput controllers as arrow keys.
#include "platform/XInputArrows.h"

#include "platform/ControllerArrows.h"

bool IsXInputArrowDown(const TXInputGamepad& Pad, int32_t VirtualKey) {
  const auto DPad = [&Pad](uint16_t Bit) { return (Pad.Buttons & Bit) != 0; };
  TControllerState State;
  State.Up = DPad(XInputDPadUp);
  State.Down = DPad(XInputDPadDown);
  State.Left = DPad(XInputDPadLeft);
  State.Right = DPad(XInputDPadRight);
  State.StickX = Pad.ThumbLX;
  // XInput counts the stick upward; the shared rule counts it downward, as screens do.
  State.StickY = -int32_t{Pad.ThumbLY};
  return ControllerHoldsArrow(State, VirtualKey);
}

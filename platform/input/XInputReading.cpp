// An XInput reading as the controller rule takes it.
#include "platform/input/XInputReading.h"

TControllerState ControllerStateOf(const TXInputGamepad& Pad) {
  const auto DPad = [&Pad](uint16_t Bit) { return (Pad.Buttons & Bit) != 0; };
  TControllerState State;
  State.Up = DPad(XInputDPadUp);
  State.Down = DPad(XInputDPadDown);
  State.Left = DPad(XInputDPadLeft);
  State.Right = DPad(XInputDPadRight);
  State.StickX = Pad.ThumbLX;
  // The rule counts the stick downward, as screens do; -32768 upward becomes 32768 downward.
  State.StickY = -int32_t{Pad.ThumbLY};
  return State;
}

// XInput controllers as arrow keys.
#include "platform/XInputArrows.h"

#include "platform/StickDeadZone.h"

namespace {

// The virtual-key codes of the arrows, as Windows numbers them.
constexpr int32_t KeyLeft = 0x25;
constexpr int32_t KeyUp = 0x26;
constexpr int32_t KeyRight = 0x27;
constexpr int32_t KeyDown = 0x28;

}  // namespace

bool IsXInputArrowDown(const TXInputGamepad& Pad, int32_t VirtualKey) {
  const auto DPad = [&Pad](uint16_t Bit) { return (Pad.Buttons & Bit) != 0; };
  switch (VirtualKey) {
    case KeyLeft: return DPad(XInputDPadLeft) || IsStickPushed(Pad.ThumbLX, -1);
    case KeyRight: return DPad(XInputDPadRight) || IsStickPushed(Pad.ThumbLX, 1);
    case KeyUp: return DPad(XInputDPadUp) || IsStickPushed(Pad.ThumbLY, 1);
    case KeyDown: return DPad(XInputDPadDown) || IsStickPushed(Pad.ThumbLY, -1);
    default: return false;
  }
}

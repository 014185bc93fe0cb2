// XInput controllers as arrow keys: a controller's reading, as XInputGetState fills it, and
// the rule that turns it into the four arrows. Plain data, so that tests can stand in for a
// controller anywhere; platform/win32/Win32Gamepad.cpp reads the real ones.
#pragma once

#include <cstdint>

// The gamepad part of an XInput state, laid out as the documented XINPUT_GAMEPAD.
struct TXInputGamepad {
  uint16_t Buttons;
  uint8_t LeftTrigger;
  uint8_t RightTrigger;
  int16_t ThumbLX;
  int16_t ThumbLY;
  int16_t ThumbRX;
  int16_t ThumbRY;
};

// The documented XINPUT_STATE: a packet number that changes with every new reading.
struct TXInputState {
  uint32_t PacketNumber;
  TXInputGamepad Gamepad;
};

static_assert(sizeof(TXInputGamepad) == 12 && sizeof(TXInputState) == 16,
              "XInputGetState fills the documented layout");

// D-pad bits of TXInputGamepad::Buttons.
constexpr uint16_t XInputDPadUp = 0x0001;
constexpr uint16_t XInputDPadDown = 0x0002;
constexpr uint16_t XInputDPadLeft = 0x0004;
constexpr uint16_t XInputDPadRight = 0x0008;

// Whether VirtualKey (VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN) is held on this controller: its
// D-pad, or its left stick past the dead zone shared with the other platforms
// (platform/ControllerArrows.h). XInput's stick counts upward as positive. False for any other key.
bool IsXInputArrowDown(const TXInputGamepad& Pad, int32_t VirtualKey);

// An XInput controller's reading, as XInputGetState fills it, and what the controller rule
// reads of it. Plain data, so that tests can stand in for a controller anywhere;
// platform/win32/Win32Gamepad.cpp reads the real ones.
#pragma once

#include <cstdint>

#include "platform/input/ControllerRule.h"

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

// The reading as the controller rule takes it: the D-pad and the left stick, whose Y XInput
// counts upward. Triggers, the right stick and the other buttons steer nothing.
TControllerState ControllerStateOf(const TXInputGamepad& Pad);

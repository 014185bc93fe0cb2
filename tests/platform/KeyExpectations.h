// Every key of the input layer with what each platform calls it: the one table that each
// platform's translation is tested against (tests/platform, tests/sdl, tests/web).
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/input/KeyCodes.h"

struct TKeyExpectation {
  TKeyCode Code;
  std::string_view DomCode;  // KeyboardEvent.code; also the case's name
  int32_t UsbUsage;          // USB HID keyboard usage: SDL's scancode
  uint32_t Win32ScanCode;    // set 1, as key messages carry it; 0xE0.. for the extended keys
  uint16_t VirtualKey;       // what a key event stands for when the layout types no letter
  uint16_t SideVirtualKey;   // VK_LSHIFT and its kin; 0 for other keys
};

inline constexpr std::array<TKeyExpectation, 71> KeyExpectations{{
    {TKeyCode::Escape, "Escape", 0x29, 0x01, 0x1B, 0},
    {TKeyCode::Enter, "Enter", 0x28, 0x1C, 0x0D, 0},
    {TKeyCode::NumpadEnter, "NumpadEnter", 0x58, 0xE01C, 0x0D, 0},
    {TKeyCode::Tab, "Tab", 0x2B, 0x0F, 0x09, 0},
    {TKeyCode::Backspace, "Backspace", 0x2A, 0x0E, 0x08, 0},
    {TKeyCode::Space, "Space", 0x2C, 0x39, 0x20, 0},
    {TKeyCode::Pause, "Pause", 0x48, 0x45, 0x13, 0},
    {TKeyCode::Insert, "Insert", 0x49, 0xE052, 0x2D, 0},
    {TKeyCode::Delete, "Delete", 0x4C, 0xE053, 0x2E, 0},
    {TKeyCode::Home, "Home", 0x4A, 0xE047, 0x24, 0},
    {TKeyCode::End, "End", 0x4D, 0xE04F, 0x23, 0},
    {TKeyCode::PageUp, "PageUp", 0x4B, 0xE049, 0x21, 0},
    {TKeyCode::PageDown, "PageDown", 0x4E, 0xE051, 0x22, 0},
    {TKeyCode::ArrowLeft, "ArrowLeft", 0x50, 0xE04B, 0x25, 0},
    {TKeyCode::ArrowUp, "ArrowUp", 0x52, 0xE048, 0x26, 0},
    {TKeyCode::ArrowRight, "ArrowRight", 0x4F, 0xE04D, 0x27, 0},
    {TKeyCode::ArrowDown, "ArrowDown", 0x51, 0xE050, 0x28, 0},
    {TKeyCode::F1, "F1", 0x3A, 0x3B, 0x70, 0},
    {TKeyCode::F2, "F2", 0x3B, 0x3C, 0x71, 0},
    {TKeyCode::F3, "F3", 0x3C, 0x3D, 0x72, 0},
    {TKeyCode::F4, "F4", 0x3D, 0x3E, 0x73, 0},
    {TKeyCode::F5, "F5", 0x3E, 0x3F, 0x74, 0},
    {TKeyCode::F6, "F6", 0x3F, 0x40, 0x75, 0},
    {TKeyCode::F7, "F7", 0x40, 0x41, 0x76, 0},
    {TKeyCode::F8, "F8", 0x41, 0x42, 0x77, 0},
    {TKeyCode::F9, "F9", 0x42, 0x43, 0x78, 0},
    {TKeyCode::F10, "F10", 0x43, 0x44, 0x79, 0},
    {TKeyCode::F11, "F11", 0x44, 0x57, 0x7A, 0},
    {TKeyCode::F12, "F12", 0x45, 0x58, 0x7B, 0},
    {TKeyCode::ShiftLeft, "ShiftLeft", 0xE1, 0x2A, 0x10, 0xA0},
    {TKeyCode::ShiftRight, "ShiftRight", 0xE5, 0x36, 0x10, 0xA1},
    {TKeyCode::ControlLeft, "ControlLeft", 0xE0, 0x1D, 0x11, 0xA2},
    {TKeyCode::ControlRight, "ControlRight", 0xE4, 0xE01D, 0x11, 0xA3},
    {TKeyCode::AltLeft, "AltLeft", 0xE2, 0x38, 0x12, 0xA4},
    {TKeyCode::AltRight, "AltRight", 0xE6, 0xE038, 0x12, 0xA5},
    {TKeyCode::KeyA, "KeyA", 0x04, 0x1E, 'A', 0},
    {TKeyCode::KeyB, "KeyB", 0x05, 0x30, 'B', 0},
    {TKeyCode::KeyC, "KeyC", 0x06, 0x2E, 'C', 0},
    {TKeyCode::KeyD, "KeyD", 0x07, 0x20, 'D', 0},
    {TKeyCode::KeyE, "KeyE", 0x08, 0x12, 'E', 0},
    {TKeyCode::KeyF, "KeyF", 0x09, 0x21, 'F', 0},
    {TKeyCode::KeyG, "KeyG", 0x0A, 0x22, 'G', 0},
    {TKeyCode::KeyH, "KeyH", 0x0B, 0x23, 'H', 0},
    {TKeyCode::KeyI, "KeyI", 0x0C, 0x17, 'I', 0},
    {TKeyCode::KeyJ, "KeyJ", 0x0D, 0x24, 'J', 0},
    {TKeyCode::KeyK, "KeyK", 0x0E, 0x25, 'K', 0},
    {TKeyCode::KeyL, "KeyL", 0x0F, 0x26, 'L', 0},
    {TKeyCode::KeyM, "KeyM", 0x10, 0x32, 'M', 0},
    {TKeyCode::KeyN, "KeyN", 0x11, 0x31, 'N', 0},
    {TKeyCode::KeyO, "KeyO", 0x12, 0x18, 'O', 0},
    {TKeyCode::KeyP, "KeyP", 0x13, 0x19, 'P', 0},
    {TKeyCode::KeyQ, "KeyQ", 0x14, 0x10, 'Q', 0},
    {TKeyCode::KeyR, "KeyR", 0x15, 0x13, 'R', 0},
    {TKeyCode::KeyS, "KeyS", 0x16, 0x1F, 'S', 0},
    {TKeyCode::KeyT, "KeyT", 0x17, 0x14, 'T', 0},
    {TKeyCode::KeyU, "KeyU", 0x18, 0x16, 'U', 0},
    {TKeyCode::KeyV, "KeyV", 0x19, 0x2F, 'V', 0},
    {TKeyCode::KeyW, "KeyW", 0x1A, 0x11, 'W', 0},
    {TKeyCode::KeyX, "KeyX", 0x1B, 0x2D, 'X', 0},
    {TKeyCode::KeyY, "KeyY", 0x1C, 0x15, 'Y', 0},
    {TKeyCode::KeyZ, "KeyZ", 0x1D, 0x2C, 'Z', 0},
    {TKeyCode::Digit0, "Digit0", 0x27, 0x0B, '0', 0},
    {TKeyCode::Digit1, "Digit1", 0x1E, 0x02, '1', 0},
    {TKeyCode::Digit2, "Digit2", 0x1F, 0x03, '2', 0},
    {TKeyCode::Digit3, "Digit3", 0x20, 0x04, '3', 0},
    {TKeyCode::Digit4, "Digit4", 0x21, 0x05, '4', 0},
    {TKeyCode::Digit5, "Digit5", 0x22, 0x06, '5', 0},
    {TKeyCode::Digit6, "Digit6", 0x23, 0x07, '6', 0},
    {TKeyCode::Digit7, "Digit7", 0x24, 0x08, '7', 0},
    {TKeyCode::Digit8, "Digit8", 0x25, 0x09, '8', 0},
    {TKeyCode::Digit9, "Digit9", 0x26, 0x0A, '9', 0},
}};

// gtest prints a key code by its DOM name, a case by its DOM code.
inline void PrintTo(TKeyCode Code, std::ostream* Out) {
  for (const TKeyExpectation& Key : KeyExpectations)
    if (Key.Code == Code) {
      *Out << Key.DomCode;
      return;
    }
  *Out << (Code == TKeyCode::None ? "None" : "an unknown key code");
}

inline void PrintTo(const TKeyExpectation& Key, std::ostream* Out) { *Out << Key.DomCode; }

// For parameterised suites over the table: the case's name is its DOM code.
inline std::string KeyExpectationName(const TKeyExpectation& Key) {
  return std::string(Key.DomCode);
}

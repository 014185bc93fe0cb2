// The input layer's names for the keys of a keyboard, by their places on it, not by what they
// type: each platform translates its own events into these (SDL scancodes, Win32 scan codes,
// the DOM's KeyboardEvent.code), so that a binding to KeyW holds on every layout.
#pragma once

#include <cstddef>
#include <cstdint>

enum class TKeyCode : uint8_t {
  None,
  Escape, Enter, NumpadEnter, Tab, Backspace, Space, Pause,
  Insert, Delete, Home, End, PageUp, PageDown,
  ArrowLeft, ArrowUp, ArrowRight, ArrowDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  ShiftLeft, ShiftRight, ControlLeft, ControlRight, AltLeft, AltRight,
  KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
  KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};

// None and every key: the size of a table indexed by a key code.
constexpr size_t KeyCodeCount = static_cast<size_t>(TKeyCode::Digit9) + 1;

// The virtual-key code that a key event of Code stands for, as Windows gives it: the letter or
// digit Typed (the character the layout puts on the key, 0 when none) for any key that types
// one, else the key's own code, side-less for Shift, Ctrl and Alt. 0 for None.
uint16_t VirtualKeyOf(TKeyCode Code, char Typed);
// The side-specific virtual-key code of a Shift, Ctrl or Alt key (VK_LSHIFT to VK_RMENU),
// which key queries also answer to; 0 for every other key.
uint16_t SideVirtualKeyOf(TKeyCode Code);

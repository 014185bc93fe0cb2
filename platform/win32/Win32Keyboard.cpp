// The keyboard on Windows, and the controllers' arrows: the system's key state plugged into
// the held-keys seam.
// This file includes the system header itself, not platform/Win32Api.h, because it must
// reach the system's GetAsyncKeyState that the seam stands in front of.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/KeyState.h"
#include "platform/win32/Win32Gamepad.h"

namespace {

// A controller's D-pad and left stick hold the arrow keys together with the keyboard.
bool IsSystemKeyDown(int32_t VirtualKey) {
  return (GetAsyncKeyState(VirtualKey) & 0x8000) != 0 || IsGamepadArrowDown(VirtualKey);
}

// Installed before main runs, so every program of the Windows build reads the real keyboard
// unless it removes the reader.
const bool ReaderInstalled = [] {
  SetKeyboardReader(&IsSystemKeyDown);
  return true;
}();

}  // namespace

SHORT HeldOrPressedKeyState(int vKey) {
  return IsKeyDown(vKey) ? static_cast<SHORT>(-32768) : SHORT{0};
}

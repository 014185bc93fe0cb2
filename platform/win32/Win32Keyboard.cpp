// The game's key queries on Windows: the held-keys record (platform/input/KeyState.h), fed by
// the form's key messages and the XInput controllers, in place of the system's
// GetAsyncKeyState, so that keys count by their places and tools' keys count alike.
#include "platform/Win32Api.h"

#include "platform/input/KeyState.h"
#include "platform/win32/Win32Gamepad.h"

namespace {

// Installed before main runs, so every program of the Windows build reads the controllers
// unless it removes the reader.
const bool ReaderInstalled = [] {
  SetControllerReader(&ReadXInputControllers);
  return true;
}();

}  // namespace

SHORT HeldOrPressedKeyState(int vKey) {
  return IsKeyDown(vKey) ? static_cast<SHORT>(-32768) : SHORT{0};
}

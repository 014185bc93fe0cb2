// The keyboard behind GetAsyncKeyState: keys held by tests and tools, and the real keyboard
// that the window layer plugs in (SDL's off Windows, the system's own on Windows).
#pragma once

#include <cstdint>

// Holds or releases a virtual key as if it were pressed on the keyboard.
void SetKeyHeld(int32_t VirtualKey, bool Held);
// Releases every key held through SetKeyHeld.
void ReleaseAllKeys();

// True while VirtualKey is held through SetKeyHeld or down on the installed reader.
bool IsKeyDown(int32_t VirtualKey);

// Reports whether a virtual key is down on the real keyboard; the window layer installs one.
using TKeyboardReader = bool (*)(int32_t VirtualKey);
// nullptr removes the reader: only keys held through SetKeyHeld count.
void SetKeyboardReader(TKeyboardReader Reader);

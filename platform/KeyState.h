// The keyboard behind GetAsyncKeyState off Windows: keys held by tests and tools, and the
// real keyboard that the window layer plugs in.
#pragma once

#include <cstdint>

// Holds or releases a virtual key as if it were pressed on the keyboard.
void SetKeyHeld(int32_t VirtualKey, bool Held);
// Releases every key held through SetKeyHeld.
void ReleaseAllKeys();

// Reports whether a virtual key is down on the real keyboard; the window layer installs one.
using TKeyboardReader = bool (*)(int32_t VirtualKey);
// nullptr removes the reader: only keys held through SetKeyHeld count.
void SetKeyboardReader(TKeyboardReader Reader);

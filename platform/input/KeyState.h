// The held-keys record behind GetAsyncKeyState, written once for every platform: keys held on
// the keyboard and on the touch pad, the controllers, and keys held by tests and tools. A key
// query for an action's code (VK_UP) is true while any key bound to it (the Up arrow, W) or any
// controller holds it, so two of them at once are still one held direction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/input/ControllerRule.h"
#include "platform/input/KeyCodes.h"

// Tests and tools: holds or releases a virtual key as if it were pressed on the keyboard.
void SetKeyHeld(int32_t VirtualKey, bool Held);
// Releases every key held through SetKeyHeld.
void ReleaseAllKeys();

// Window layers, from their key events: Code went down, and its event stood for VirtualKey
// (VirtualKeyOf, or the system's own code). A repeat changes nothing; None is ignored.
void PressKey(TKeyCode Code, uint16_t VirtualKey);
void ReleaseKey(TKeyCode Code);
// The window lost the keyboard: no release will come for the keys still down.
void ReleaseKeyboard();
// The touch pad, a second hand on the same keys: a key is down while either holds it.
void HoldPadKey(TKeyCode Code, bool Held);
// The touches were cancelled or the game ended: the pad holds nothing.
void ReleasePad();

// At most this many controllers count.
constexpr size_t MaxControllers = 8;
// Fills Readings with the connected controllers' readings as of now and returns how many;
// the window layer installs one while its controllers are open.
using TControllerReader = size_t (*)(std::span<TControllerState> Readings);
// nullptr removes the reader: no controller counts.
void SetControllerReader(TControllerReader Reader);

// True while VirtualKey is held by any of the above. Codes outside 1..255 are never held.
bool IsKeyDown(int32_t VirtualKey);

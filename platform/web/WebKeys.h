// Between the browser's key events and Windows virtual-key codes: which code a key event
// stands for, and the keys held down, read by GetAsyncKeyState.
#pragma once

#include <cstdint>
#include <string_view>

// The virtual-key code of a browser key event, 0 for a key we do not map. Code is the
// event's physical key name ("ArrowLeft", "KeyA", "Escape"); KeyLetter its layout's
// character, for the letter and digit keys, which follow the layout as virtual keys do.
uint16_t VirtualKeyOfBrowserKey(std::string_view Code, std::string_view KeyLetter);

// The held-key record behind GetAsyncKeyState in the browser: the keyboard's keys, and those
// of the page's touch pad, a second hand on the same keys. A key is down while either holds it,
// so a finger lifted from the pad leaves a key the keyboard still holds down.
void SetBrowserKeyDown(uint16_t VirtualKey, bool Down);
void SetPadKeyDown(uint16_t VirtualKey, bool Down);
bool IsBrowserKeyDown(int32_t VirtualKey);
// The page lost the keyboard: no key-up will come for the keys still held.
void ReleaseBrowserKeys();
// The touches were cancelled or the game ended: the pad holds nothing.
void ReleasePadKeys();

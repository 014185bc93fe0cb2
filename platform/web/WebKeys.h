// The browser's key events in the input layer's terms: which key (by KeyboardEvent.code, its
// place on the keyboard) and what the layout types on it (KeyboardEvent.key).
#pragma once

#include <string_view>

#include "platform/input/KeyCodes.h"

// The key of a KeyboardEvent.code ("ArrowLeft", "KeyW", "Escape"); None for a key the layer
// does not name.
TKeyCode KeyCodeOfBrowserCode(std::string_view Code);
// The character of a KeyboardEvent.key when it is one ASCII character ("z" on the AZERTY key
// whose code is KeyW), 0 for named keys ("Enter") and other characters.
char TypedCharacterOf(std::string_view Key);

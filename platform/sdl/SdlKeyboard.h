// SDL's key events in the input layer's terms: which key (by its scancode, its place on the
// keyboard), what the layout types on it, and the modifiers held with it.
#pragma once

#include <cstdint>

#include "platform/Forms.h"
#include "platform/input/KeyCodes.h"

struct SDL_Keysym;

// The key of an SDL scancode (a USB usage number); None for a key the layer does not name.
TKeyCode KeyCodeOfScancode(int32_t Scancode);
// The ASCII character the layout puts on the key (its unshifted symbol), 0 when none.
char TypedCharacterOf(const SDL_Keysym& Key);
// The modifier keys held with an SDL key.
TShiftState ShiftStateOf(const SDL_Keysym& Key);

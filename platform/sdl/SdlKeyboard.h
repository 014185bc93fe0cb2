// Between Windows virtual-key codes and SDL's keyboard: the reader behind GetAsyncKeyState
// and the key code and shift state that a key event hands to OnKeyUp.
#pragma once

#include <cstdint>

#include "platform/Forms.h"

struct SDL_Keysym;

// Whether the key is down in SDL's keyboard state (as of the last event pump).
bool IsSdlKeyDown(int32_t VirtualKey);
// The virtual-key code of an SDL key, 0 for a key we do not map.
uint16_t VirtualKeyOf(const SDL_Keysym& Key);
// The modifier keys held with an SDL key.
TShiftState ShiftStateOf(const SDL_Keysym& Key);

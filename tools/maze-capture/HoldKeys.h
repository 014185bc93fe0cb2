// Holds the arrow keys of one tick of a key script, as if pressed on the keyboard.
#pragma once

#include <cstdint>

// Keys is a set of the KeyUp, KeyDown, KeyLeft, KeyRight bits; the other arrows are released.
void HoldKeys(uint8_t Keys);

// Holds the arrow keys of one tick of a key script, as if pressed on the keyboard.
#include "tools/maze-capture/HoldKeys.h"

#include "platform/input/KeyState.h"
#include "platform/Win32Api.h"
#include "tools/maze-capture/KeyScript.h"

void HoldKeys(uint8_t Keys) {
  SetKeyHeld(VK_UP, (Keys & KeyUp) != 0);
  SetKeyHeld(VK_DOWN, (Keys & KeyDown) != 0);
  SetKeyHeld(VK_LEFT, (Keys & KeyLeft) != 0);
  SetKeyHeld(VK_RIGHT, (Keys & KeyRight) != 0);
}

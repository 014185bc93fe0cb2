// Game controllers as arrow keys: the D-pad and the left stick of every controller that is
// plugged in, including ones plugged in while the game runs.
#pragma once

#include <cstdint>

union SDL_Event;

// Brings SDL's controller support up and opens the controllers already there. Without it
// (no joystick support on the system) the game simply has the keyboard only.
void OpenGamepads();
// Closes every controller; before SDL shuts down.
void CloseGamepads();
// Opens a controller that was plugged in, closes one that was pulled; other events are
// ignored. The message loop hands it every event.
void HandleGamepadEvent(const SDL_Event& Event);
// Whether VK_LEFT, VK_UP, VK_RIGHT or VK_DOWN is held on any open controller (as of the
// last event pump); false for every other key.
bool IsGamepadArrowDown(int32_t VirtualKey);

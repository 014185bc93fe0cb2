// Game controllers through SDL: every controller that is plugged in, including ones plugged in
// while the game runs, read for the held-keys record.
#pragma once

#include <cstddef>
#include <span>

#include "platform/input/ControllerRule.h"

union SDL_Event;

// Brings SDL's controller support up and opens the controllers already there. Without it
// (no joystick support on the system) the game simply has the keyboard only.
void OpenGamepads();
// Closes every controller; before SDL shuts down.
void CloseGamepads();
// Opens a controller that was plugged in, closes one that was pulled; other events are
// ignored. The message loop hands it every event.
void HandleGamepadEvent(const SDL_Event& Event);
// The open controllers' readings as of the last event pump (a TControllerReader,
// platform/input/KeyState.h).
size_t ReadSdlControllers(std::span<TControllerState> Readings);

// What a player can do, and the one table of keys bound to it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input/KeyCodes.h"

enum class TAction : uint8_t {
  WalkUp,
  WalkDown,
  WalkLeft,
  WalkRight,
  EndGame,  // on the release of its key
  ToggleFullscreen,
};

constexpr std::array<TAction, 6> AllActions{TAction::WalkUp,  TAction::WalkDown,
                                            TAction::WalkLeft, TAction::WalkRight,
                                            TAction::EndGame, TAction::ToggleFullscreen};

// The virtual-key code under which the game reads an action: VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT
// (key queries) and VK_ESCAPE (the form's key-up event). 0 for full screen, which belongs to
// the window and never reaches the game.
int32_t VirtualKeyOfAction(TAction Action);

// Whether holding Key holds Action (any modifier held with it).
bool IsBoundTo(TKeyCode Key, TAction Action);
// Whether pressing Key, with Alt held or not, switches between the window and full screen:
// F11, or Alt with either Enter. Window layers check this on every key press, before the game
// sees the key, and toggle once per press (not on the keyboard's repeats).
bool IsFullscreenToggle(TKeyCode Key, bool AltHeld);
// The virtual-key code that the form's key-up event gets for the release of Key, whose event
// stood for VirtualKey: VK_ESCAPE for the key that ends the game, VirtualKey for any other.
uint16_t KeyUpVirtualKey(TKeyCode Key, uint16_t VirtualKey);

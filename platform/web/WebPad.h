// The page's on-screen pad: its buttons hold the keys they are named after, through the same
// held keys as the keyboard.
#pragma once

#include <string_view>

// The page calls this when a finger comes onto (Down) or leaves a button named Code, a key
// event's code ("ArrowUp", "Escape"). Released tells a finger lifted off the button, which
// the form sees as the key's release (the end button's then ends the game), from a finger
// that slid away or a cancelled touch, which only lets go. Ignored while no game runs.
void PressPadKey(std::string_view Code, bool Down, bool Released);

// The game's icon, drawn from the main player's figure.
#pragma once

#include <cstdint>
#include <vector>

// A Size x Size picture, 0xAARRGGBB, top row first: the player facing the viewer, each
// pixel enlarged by the largest whole number that fits (crisp at 48 and 256 alike),
// centred on transparency. Below one cell (24) the figure is averaged down instead.
std::vector<uint32_t> DrawPlayerIcon(int32_t Size);

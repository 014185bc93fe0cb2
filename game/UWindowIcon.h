// The window's icon, from the tile sheet: the main player's figure, as on the desktop icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t WindowIconSize = 48;

// WindowIconSize square pixels, 0xAARRGGBB, top row first: the main player's first frame
// (the 24-pixel cell at (0, 48)) doubled, its pure blue transparent. Empty when the sheet
// cannot be read or is too small: a missing icon never keeps the game from starting.
std::vector<uint32_t> ReadWindowIcon(const std::string& TileSheet);

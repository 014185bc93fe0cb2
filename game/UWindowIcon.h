// The window's icon, from the tile sheet: the main player's figure, as on the desktop icons.
#pragma once

#include <cstdint>
#include <vector>

class TBitmap;

constexpr int32_t WindowIconSize = 48;

// WindowIconSize square pixels, 0xAARRGGBB, top row first: the icon's figure cell of the
// sheet (UTileSheet.h: the main player's first frame facing down) doubled, its key colour
// transparent. Sheet is the decoded sheet in the 32-bit store ConvertTo32Bits makes (its
// alpha is not looked at); empty when it is in another store or too small: a missing icon
// never keeps the game from starting.
std::vector<uint32_t> CutWindowIcon(const TBitmap& Sheet);

// Draws the figures' walking frames: the main player's row and the wanderers' row.
#pragma once

#include <cstdint>

class TTileCanvas;

// Directions in the sheet's column order: Column = Direction * 2 + Frame.
constexpr int32_t FaceDown = 0, FaceLeft = 1, FaceRight = 2, FaceUp = 3;

// One 24 x 24 frame with its top-left corner at (Left, Top), on the transparent key colour.
void DrawPlayerFrame(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Direction,
                     int32_t Frame);
void DrawWandererFrame(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Direction,
                       int32_t Frame);

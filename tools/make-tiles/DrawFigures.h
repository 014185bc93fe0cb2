// Draws the figures' walking frames: the main player's row and the wanderers' row.
#pragma once

#include <cstdint>

class TTileCanvas;

// Direction is one of FaceDown, FaceLeft, FaceRight, FaceUp (world/UTileSheet.h).
// One TileSize-square frame with its top-left corner at (Left, Top), on the transparent key
// colour.
void DrawPlayerFrame(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Direction,
                     int32_t Frame);
void DrawWandererFrame(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Direction,
                       int32_t Frame);

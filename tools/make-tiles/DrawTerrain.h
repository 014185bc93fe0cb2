// Draws the wall and floor cells of the tile sheet.
#pragma once

#include <cstdint>

class TTileCanvas;

// Mask is a wall's neighbour mask (WallAbove and the others, world/UTileMap.h).
// The upper part: the wall's lit top face, drawn one cell above the wall.
void DrawWallUpper(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Mask);
// The lower part, on the wall's own cell: the front face, or with a wall below, the top face
// running on into the next wall.
void DrawWallLower(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Mask);
// The floor; ShadowRight adds the soft shadow of a wall standing to the right.
void DrawFloor(TTileCanvas& Canvas, int32_t Left, int32_t Top, bool ShadowRight);

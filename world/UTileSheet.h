// The tile sheet's layout: which cell of the sheet holds what. The render pass and the actors
// draw from it by these numbers, the window's icon is cut from it, and make-tiles draws it.
#pragma once

#include <cstdint>

#include "world/UTileMap.h"

// A sheet cell is TileSize pixels square, as a map cell is. Rows of cells, from the top:
//   0  the walls' top faces, drawn one cell above their wall; then two floors
//   1  the walls' lower parts, drawn on their own cell
//   2  the main player's walking frames (Kind 0), 3 the wanderers' (Kind 1)
// A wall's column in rows 0 and 1 is its neighbour mask (UTileMap.h): its cell value - 1.
constexpr int32_t WallMaskCount = 16;
constexpr int32_t SheetWallTopRow = 0;
constexpr int32_t SheetWallBaseRow = 1;
constexpr int32_t SheetFigureRowOfKind0 = 2;
constexpr int32_t SheetFigureKinds = 2;
// Row 0 after the walls: the floor, and the floor beside a wall to its right (its shadow).
constexpr int32_t SheetFloorColumn = WallMaskCount;
constexpr int32_t SheetFloorWallRightColumn = WallMaskCount + 1;

// The column of a wall cell's tiles, from its TTileMap cell value (1..16).
constexpr int32_t WallColumn(int32_t Cell) { return Cell - 1; }

constexpr int32_t SheetColumns = WallMaskCount + 2;
constexpr int32_t SheetRows = SheetFigureRowOfKind0 + SheetFigureKinds;
constexpr int32_t SheetWidth = SheetColumns * TileSize;
constexpr int32_t SheetHeight = SheetRows * TileSize;

// An actor's Direction, which is also the order of a figure's frames along its row.
constexpr int32_t FaceDown = 0, FaceLeft = 1, FaceRight = 2, FaceUp = 3;
constexpr int32_t FigureFrames = 2;  // walking frames per direction

// In 64 bits, so that no pair of 32-bit fields overflows it.
constexpr int64_t FigureColumn(int64_t Direction, int64_t Frame) {
  return Direction * FigureFrames + Frame;
}

// The figure the window's and the desktop's icons show: the main player's first frame,
// facing down.
constexpr int32_t IconFigureRow = SheetFigureRowOfKind0;
constexpr int32_t IconFigureDirection = FaceDown;
constexpr int32_t IconFigureFrame = 0;

// Pure blue (0xRRGGBB): the sheet's transparent colour.
constexpr uint32_t SheetKeyColor = 0x0000FF;

// The world's grid of free and wall cells, built from rows of text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One map cell and one sprite cell, in pixels.
constexpr int32_t TileSize = 24;

// A wall's neighbour mask: a set bit means the wall continues that way.
constexpr int32_t WallAbove = 1, WallRight = 2, WallBelow = 4, WallLeft = 8;

// Cells: 0 free; 1..16 a wall whose value minus 1 is its neighbour mask, the walls among its
// four neighbours. Built once; never changes afterwards.
class TTileMap {
public:
  // Row 0 is the top row; a blank is free, any other character a wall. The first row sets the
  // width: longer rows are cut, missing positions of shorter rows are free.
  explicit TTileMap(const std::vector<std::string>& Rows);

  // Positions outside the map are neither wall nor free, and their cell reads 0.
  bool IsWall(int32_t Col, int32_t Row) const;
  bool IsFree(int32_t Col, int32_t Row) const;
  int32_t GetCell(int32_t Col, int32_t Row) const;
  int32_t Width() const;
  int32_t Height() const;

private:
  void LoadLayout(const std::vector<std::string>& Rows);
  bool IsInside(int32_t Col, int32_t Row) const;
  size_t IndexOf(int32_t Col, int32_t Row) const;
  int32_t CellAt(int32_t Col, int32_t Row) const;

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FStride = 0;
  std::vector<int32_t> FCells;
};

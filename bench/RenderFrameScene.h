// The game's frame as plain data, for the render benchmarks: a 20x20 level with 125 wall
// cells, a 432x96 tile sheet whose alpha is 0 or 255, and the eye at (320, 240).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/GameFrame.h"
#include "world/UTileSheet.h"

struct TBenchSprite {
  int32_t X, Y, SrcX, SrcY;
  uint32_t Color;
};

struct TBenchFrame {
  static constexpr int32_t Width = GameFrameWidth;
  static constexpr int32_t Height = GameFrameHeight;
  static constexpr int32_t TileSize = ::TileSize;
  static constexpr int32_t SheetWidth = ::SheetWidth;
  static constexpr int32_t SheetHeight = ::SheetHeight;
  static constexpr uint32_t ClearColor = 0xFF200080u;

  std::vector<uint32_t> Sheet;             // SheetWidth x SheetHeight, A8R8G8B8
  std::vector<TBenchSprite> Floors;        // opaque
  std::vector<TBenchSprite> WallBases;     // opaque
  std::vector<TBenchSprite> Actors;        // blended
  std::vector<TBenchSprite> WallTops;      // opaque, one cell higher
  std::vector<std::array<float, 8>> Shadows;  // P0, P1, P2, P3 of each black quad
};

TBenchFrame MakeBenchFrame();

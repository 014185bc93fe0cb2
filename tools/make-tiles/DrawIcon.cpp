// The game's icon, drawn from the main player's figure.
#include "tools/make-tiles/DrawIcon.h"

#include <cassert>

#include "tools/make-tiles/DrawFigures.h"
#include "tools/make-tiles/TileCanvas.h"

namespace {
constexpr int32_t Cell = 24;
constexpr uint32_t Transparent = 0x00000000;
}  // namespace

std::vector<uint32_t> DrawPlayerIcon(int32_t Size) {
  assert(Size >= Cell);
  TTileCanvas Figure(Cell, Cell, KeyColor);
  DrawPlayerFrame(Figure, 0, 0, FaceDown, 0);
  const int32_t Scale = Size / Cell;
  const int32_t Margin = (Size - Cell * Scale) / 2;
  const uint32_t Key = ToArgb(KeyColor);
  std::vector<uint32_t> Icon(static_cast<size_t>(Size) * static_cast<size_t>(Size), Transparent);
  for (int32_t Y = 0; Y < Cell * Scale; ++Y)
    for (int32_t X = 0; X < Cell * Scale; ++X) {
      const uint32_t Pixel =
          Figure.Pixels()[static_cast<size_t>((Y / Scale) * Cell + X / Scale)];
      Icon[static_cast<size_t>((Margin + Y) * Size + Margin + X)] =
          Pixel == Key ? Transparent : Pixel;
    }
  return Icon;
}

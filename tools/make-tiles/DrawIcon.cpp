// The game's icon, drawn from the main player's figure.
#include "tools/make-tiles/DrawIcon.h"

#include <algorithm>
#include <cassert>

#include "tools/make-tiles/DrawFigures.h"
#include "tools/make-tiles/TileCanvas.h"
#include "world/UTileSheet.h"

namespace {
constexpr int32_t Cell = TileSize;
constexpr uint32_t Transparent = 0x00000000;

// The figure averaged down to Size (less than a cell): each icon pixel takes the figure's
// pixels in proportion to the area it covers, colours weighted by their alpha, so that the
// outline fades instead of losing whole rows.
std::vector<uint32_t> ShrinkFigure(const std::vector<uint32_t>& Figure, int32_t Size) {
  std::vector<uint32_t> Icon(static_cast<size_t>(Size) * static_cast<size_t>(Size), Transparent);
  // Coordinates in units of 1/Size figure pixel: icon pixel I spans [I * Cell, (I + 1) * Cell),
  // figure pixel J spans [J * Size, (J + 1) * Size).
  const auto Overlap = [Size](int32_t IconPixel, int32_t FigurePixel) {
    const int32_t Low = std::max(IconPixel * Cell, FigurePixel * Size);
    const int32_t High = std::min((IconPixel + 1) * Cell, (FigurePixel + 1) * Size);
    return std::max(High - Low, 0);
  };
  for (int32_t Y = 0; Y < Size; ++Y)
    for (int32_t X = 0; X < Size; ++X) {
      uint64_t Alpha = 0, Red = 0, Green = 0, Blue = 0;
      for (int32_t FY = Y * Cell / Size; FY < Cell && FY * Size < (Y + 1) * Cell; ++FY)
        for (int32_t FX = X * Cell / Size; FX < Cell && FX * Size < (X + 1) * Cell; ++FX) {
          const uint32_t Pixel = Figure[static_cast<size_t>(FY * Cell + FX)];
          const uint64_t Weight = static_cast<uint64_t>(Overlap(X, FX) * Overlap(Y, FY)) * (Pixel >> 24);
          Alpha += Weight;
          Red += Weight * ((Pixel >> 16) & 0xFF);
          Green += Weight * ((Pixel >> 8) & 0xFF);
          Blue += Weight * (Pixel & 0xFF);
        }
      if (Alpha == 0) continue;
      const uint64_t Area = static_cast<uint64_t>(Cell) * Cell;
      const auto Round = [](uint64_t Sum, uint64_t Total) { return (Sum + Total / 2) / Total; };
      Icon[static_cast<size_t>(Y * Size + X)] =
          static_cast<uint32_t>(Round(Alpha, Area) << 24 | Round(Red, Alpha) << 16 |
                                Round(Green, Alpha) << 8 | Round(Blue, Alpha));
    }
  return Icon;
}

}  // namespace

std::vector<uint32_t> DrawPlayerIcon(int32_t Size) {
  assert(Size >= 1);
  TTileCanvas Canvas(Cell, Cell, KeyColor);
  DrawPlayerFrame(Canvas, 0, 0, IconFigureDirection, IconFigureFrame);
  const uint32_t Key = ToArgb(KeyColor);
  std::vector<uint32_t> Figure(Canvas.Pixels().begin(), Canvas.Pixels().end());
  for (uint32_t& Pixel : Figure) Pixel = Pixel == Key ? Transparent : (Pixel | 0xFF000000u);
  if (Size < Cell) return ShrinkFigure(Figure, Size);
  const int32_t Scale = Size / Cell;
  const int32_t Margin = (Size - Cell * Scale) / 2;
  std::vector<uint32_t> Icon(static_cast<size_t>(Size) * static_cast<size_t>(Size), Transparent);
  for (int32_t Y = 0; Y < Cell * Scale; ++Y)
    for (int32_t X = 0; X < Cell * Scale; ++X) {
      Icon[static_cast<size_t>((Margin + Y) * Size + Margin + X)] =
          Figure[static_cast<size_t>((Y / Scale) * Cell + X / Scale)];
    }
  return Icon;
}

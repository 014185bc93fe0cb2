// Builds the benchmark frame: level, tile sheet, sprites and shadow quads.
#include "bench/RenderFrameScene.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Fills the plain sprite and shadow lists that the benchmark's renderers draw pass by pass. One
// generator with a fixed seed supplies first the sheet's texels, then the wall positions, so a
// change to the sheet's size also moves the walls. The finished wall grid then gives each cell
// either a floor sprite, or a wall base, a wall top and a shadow quad cast from the fixed eye.
// Actors don't depend on the grid.
constexpr int32_t Cells = 20;
constexpr int32_t Tile = TBenchFrame::TileSize;
constexpr float EyeX = 320.0f;
constexpr float EyeY = 240.0f;
constexpr float Extrusion = 1500.0f;

// P0 and P3 are the cell corners that bound it as seen from the eye; P1 and P2 their images
// pushed 1500 times as far away.
std::array<float, 8> ShadowOf(int32_t Col, int32_t Row) {
  const float Left = static_cast<float>(Col * TBenchFrame::TileSize);
  const float Top = static_cast<float>(Row * TBenchFrame::TileSize);
  const float Corners[4][2] = {
      {Left, Top}, {Left + Tile, Top}, {Left + Tile, Top + Tile}, {Left, Top + Tile}};
  const double Dx = Left + Tile / 2 - EyeX;
  const double Dy = Top + Tile / 2 - EyeY;
  int32_t Low = 0;
  int32_t High = 0;
  // Both start outside atan2's range of -pi to pi, so the first corner replaces them.
  double LowAngle = 10;
  double HighAngle = -10;
  for (int32_t I = 0; I < 4; ++I) {
    const double Cx = Corners[I][0] - EyeX;
    const double Cy = Corners[I][1] - EyeY;
    // Signed angle from the eye-to-centre line; measuring from there keeps the jump at pi out of
    // reach while the eye is outside the cell.
    const double Angle = std::atan2(Dx * Cy - Dy * Cx, Dx * Cx + Dy * Cy);
    if (Angle < LowAngle) LowAngle = Angle, Low = I;
    if (Angle > HighAngle) HighAngle = Angle, High = I;
  }
  const float* P0 = Corners[Low];
  const float* P3 = Corners[High];
  // Cell (0, 0) with 24-pixel tiles gives P0 (0, 24), P3 (24, 0) and P1 (-479680, -323760).
  return {P0[0], P0[1], EyeX + (P0[0] - EyeX) * Extrusion, EyeY + (P0[1] - EyeY) * Extrusion,
          EyeX + (P3[0] - EyeX) * Extrusion, EyeY + (P3[1] - EyeY) * Extrusion, P3[0], P3[1]};
}

}  // namespace

TBenchFrame MakeBenchFrame() {
  TBenchFrame Frame;
  std::mt19937 Random(1234);
  Frame.Sheet.resize(static_cast<size_t>(TBenchFrame::SheetWidth) * TBenchFrame::SheetHeight);
  for (uint32_t& Texel : Frame.Sheet) {
    const uint32_t Value = static_cast<uint32_t>(Random());
    // About one texel in eight gets alpha 0, the rest 255.
    Texel = (Value & 0xFFFFFFu) | ((Value >> 24) < 32 ? 0u : 0xFF000000u);
  }
  // The border and 49 inner cells are walls: 125 walls, 275 floors.
  std::array<std::array<bool, Cells>, Cells> Wall{};
  for (int32_t I = 0; I < Cells; ++I)
    Wall[0][I] = Wall[Cells - 1][I] = Wall[I][0] = Wall[I][Cells - 1] = true;
  int32_t Inner = 0;
  std::uniform_int_distribution<int32_t> Cell(1, Cells - 2);
  while (Inner < 49) {
    const int32_t Col = Cell(Random);
    const int32_t Row = Cell(Random);
    const bool EyeCell =
        Col == static_cast<int32_t>(EyeX) / Tile && Row == static_cast<int32_t>(EyeY) / Tile;
    // Redrawing repeats and the eye's cell (column 13, row 10) keeps the count exact and the eye
    // outside every wall.
    if (Wall[Row][Col] || EyeCell) continue;
    Wall[Row][Col] = true;
    ++Inner;
  }
  for (int32_t Row = 0; Row < Cells; ++Row)
    for (int32_t Col = 0; Col < Cells; ++Col) {
      const int32_t X = Col * TBenchFrame::TileSize;
      const int32_t Y = Row * TBenchFrame::TileSize;
      const int32_t Variant = (Row * 7 + Col * 3) % 6;
      if (!Wall[Row][Col]) {
        Frame.Floors.push_back({X, Y, (12 + Variant) * Tile, 0, 0xFFFFFFFFu});
        continue;
      }
      Frame.WallBases.push_back({X, Y, Variant * Tile, Tile, 0xFFFFFFFFu});
      // Row 0 gives a negative Y, so these tops start above the target.
      Frame.WallTops.push_back({X, Y - Tile, Variant * Tile, 0, 0xFFFFFFFFu});
      Frame.Shadows.push_back(ShadowOf(Col, Row));
    }
  const uint32_t Intensities[6] = {0xFFFFFFFFu, 0xFF555555u, 0xFFAAAAAAu,
                                   0xFFFFFFFFu, 0xFF555555u, 0xFFAAAAAAu};
  for (int32_t I = 5; I >= 0; --I)
    Frame.Actors.push_back({60 + I * 70, 100 + I * 40, (I % 4) * Tile, (2 + I % 2) * Tile,
                            Intensities[I]});
  return Frame;
}

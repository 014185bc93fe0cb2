#include "tools/make-tiles/DrawTerrain.h"

#include <cmath>

#include "tools/make-tiles/TileCanvas.h"
#include "world/UTileSheet.h"

namespace {

constexpr int32_t Cell = TileSize;

constexpr TRgb TopFace{150, 144, 134};
constexpr TRgb TopLight{196, 190, 176};
constexpr TRgb TopDark{92, 86, 80};
constexpr TRgb Outline{34, 28, 30};
constexpr TRgb Brick{128, 80, 62};
constexpr TRgb Mortar{66, 50, 46};
constexpr TRgb FloorStone{82, 74, 66};
constexpr TRgb FloorGap{52, 46, 42};

// Every texture below depends only on the position within the cell, so equal cells side by
// side repeat with a period of 24 and join without seams.
TRgb TopFaceAt(int32_t X, int32_t Y) {
  const int32_t N = Noise(X, Y, 11) - 128;
  // Faint larger blotches from a coarser hash, then per-pixel grain.
  const int32_t Blot = Noise(X / 3, Y / 3, 12) - 128;
  return Shade(TopFace, 1.0 + N / 2400.0 + Blot / 1600.0);
}

void DrawTopFace(TTileCanvas& C, int32_t L, int32_t T, int32_t Mask, bool WithBottomEdge) {
  for (int32_t Y = 0; Y < Cell; ++Y)
    for (int32_t X = 0; X < Cell; ++X) C.Put(L + X, T + Y, TopFaceAt(X, Y));
  // Bevel: light on the edges facing up and left, dark on the right one, a black outline
  // wherever the wall ends. Towards a neighbour there is no edge at all.
  if (!(Mask & WallAbove)) C.FillRect(L, T + 1, Cell, 1, TopLight);
  if (!(Mask & WallLeft)) C.FillRect(L + 1, T, 1, Cell, TopLight);
  if (!(Mask & WallRight)) C.FillRect(L + Cell - 2, T, 1, Cell, TopDark);
  if (WithBottomEdge) {
    // The lip where the top face turns down into the front face catches the light.
    C.FillRect(L, T + Cell - 2, Cell, 1, TopLight);
    C.FillRect(L, T + Cell - 1, Cell, 1, Shade(TopLight, 0.8));
  }
  if (!(Mask & WallAbove)) C.FillRect(L, T, Cell, 1, Outline);
  if (!(Mask & WallLeft)) C.FillRect(L, T, 1, Cell, Outline);
  if (!(Mask & WallRight)) C.FillRect(L + Cell - 1, T, 1, Cell, Outline);
}

void DrawFrontFace(TTileCanvas& C, int32_t L, int32_t T, int32_t Mask) {
  constexpr int32_t Course = 6;  // brick height, mortar included; 24 / 6 courses
  for (int32_t Y = 0; Y < Cell; ++Y) {
    const int32_t Row = Y / Course;
    const int32_t Offset = Row % 2 == 0 ? 0 : 6;
    // Darker towards the floor: the face turns away from the light as it goes down.
    const double Depth = 1.0 - 0.28 * Y / (Cell - 1);
    for (int32_t X = 0; X < Cell; ++X) {
      const int32_t BX = (X + Offset) % Cell;
      const bool IsMortar = Y % Course == Course - 1 || BX % 12 == 11;
      TRgb P;
      if (IsMortar) {
        P = Mortar;
      } else {
        const int32_t BrickId = (BX / 12) + Row * 2;
        const double Tone = 1.0 + (Noise(BrickId, Row, 21) - 128) / 1100.0;
        const double Grain = (Noise(X, Y, 22) - 128) / 2600.0;
        P = Shade(Brick, Tone + Grain);
        // Each brick's top edge catches a little light.
        if (Y % Course == 0) P = Shade(P, 1.18);
      }
      C.Put(L + X, T + Y, Shade(P, Depth));
    }
  }
  // Under the lip of the top face lies a thin shadow; at the foot, contact shade.
  C.FillRect(L, T, Cell, 1, Shade(Mortar, 0.7));
  C.FillRect(L, T + Cell - 1, Cell, 1, Shade(Outline, 1.0));
  if (!(Mask & WallLeft)) {
    C.FillRect(L, T, 1, Cell, Outline);
    for (int32_t Y = 1; Y < Cell - 1; ++Y) C.Put(L + 1, T + Y, Shade(C.Get(L + 1, T + Y), 1.25));
  }
  if (!(Mask & WallRight)) {
    C.FillRect(L + Cell - 1, T, 1, Cell, Outline);
    for (int32_t Y = 1; Y < Cell - 1; ++Y)
      C.Put(L + Cell - 2, T + Y, Shade(C.Get(L + Cell - 2, T + Y), 0.7));
  }
}

}  // namespace

void DrawWallUpper(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Mask) {
  DrawTopFace(Canvas, Left, Top, Mask, !(Mask & WallBelow));
}

void DrawWallLower(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Mask) {
  if (Mask & WallBelow)
    DrawTopFace(Canvas, Left, Top, Mask | WallAbove, false);
  else
    DrawFrontFace(Canvas, Left, Top, Mask);
}

void DrawFloor(TTileCanvas& Canvas, int32_t Left, int32_t Top, bool ShadowRight) {
  // Four flagstones of 12 x 12 with dark joints on their top and left edges.
  for (int32_t Y = 0; Y < Cell; ++Y)
    for (int32_t X = 0; X < Cell; ++X) {
      const int32_t Stone = (X / 12) + (Y / 12) * 2;
      TRgb P;
      if (X % 12 == 0 || Y % 12 == 0) {
        P = FloorGap;
      } else {
        const double Tone = 1.0 + (Noise(Stone, 3, 31) - 128) / 1400.0;
        const double Grain = (Noise(X, Y, 32) - 128) / 2200.0;
        P = Shade(FloorStone, Tone + Grain);
        // A soft bevel: lit on a stone's top-left, shaded on its bottom-right.
        if (X % 12 == 1 || Y % 12 == 1) P = Shade(P, 1.12);
        if (X % 12 == 11 || Y % 12 == 11) P = Shade(P, 0.9);
      }
      if (ShadowRight && X >= 12) {
        const double T = (X - 11) / 12.0;
        P = Shade(P, 1.0 - 0.6 * T * T);
      }
      Canvas.Put(Left + X, Top + Y, P);
    }
}

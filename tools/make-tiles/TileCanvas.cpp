/*
 * Keeps a drawing as an array of packed pixels, with colour arithmetic and a position hash beside
 * it. Both fills go through Put, which clips and packs with full alpha, and Get unpacks the colour
 * again, so a shape can be read back and reworked. Nothing blends: a later call replaces what lies
 * beneath, so the order of calls decides what shows.
 */
#include "tools/make-tiles/TileCanvas.h"

#include <algorithm>
#include <cmath>

namespace {
// Rounds first, then clamps: 250 scaled by 1.18 is 295 and ends as 255.
int32_t Clamp255(double V) { return static_cast<int32_t>(std::clamp(std::lround(V), 0L, 255L)); }
}  // namespace

uint32_t ToArgb(TRgb C) {
  return 0xFF000000u | static_cast<uint32_t>(C.R) << 16 | static_cast<uint32_t>(C.G) << 8 |
         static_cast<uint32_t>(C.B);
}

TRgb Shade(TRgb C, double Factor) {
  return {Clamp255(C.R * Factor), Clamp255(C.G * Factor), Clamp255(C.B * Factor)};
}

TRgb Mix(TRgb A, TRgb B, double T) {
  return {Clamp255(A.R + (B.R - A.R) * T), Clamp255(A.G + (B.G - A.G) * T),
          Clamp255(A.B + (B.B - A.B) * T)};
}

int32_t Noise(int32_t X, int32_t Y, int32_t Seed) {
  // Unsigned arithmetic makes the products wrap; in signed integers the overflow would be
  // undefined.
  uint32_t H = static_cast<uint32_t>(X) * 374761393u + static_cast<uint32_t>(Y) * 668265263u +
               static_cast<uint32_t>(Seed) * 2246822519u;
  H = (H ^ (H >> 13)) * 1274126177u;
  return static_cast<int32_t>((H ^ (H >> 16)) & 0xFFu);
}

TTileCanvas::TTileCanvas(int32_t Width, int32_t Height, TRgb Fill)
    : FWidth(Width), FHeight(Height),
      FPixels(static_cast<size_t>(Width) * static_cast<size_t>(Height), ToArgb(Fill)) {}

void TTileCanvas::Put(int32_t X, int32_t Y, TRgb C) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  FPixels[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)] =
      ToArgb(C);
}

TRgb TTileCanvas::Get(int32_t X, int32_t Y) const {
  // Outside the canvas reads as black, not as KeyColor, so a caller looking for the key colour
  // must check bounds itself.
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return {};
  const uint32_t P =
      FPixels[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)];
  return {static_cast<int32_t>((P >> 16) & 0xFF), static_cast<int32_t>((P >> 8) & 0xFF),
          static_cast<int32_t>(P & 0xFF)};
}

void TTileCanvas::FillRect(int32_t X, int32_t Y, int32_t W, int32_t H, TRgb C) {
  for (int32_t J = Y; J < Y + H; ++J)
    for (int32_t I = X; I < X + W; ++I) Put(I, J, C);
}

void TTileCanvas::FillEllipse(double CX, double CY, double RX, double RY, TRgb C) {
  const int32_t X0 = static_cast<int32_t>(std::floor(CX - RX)) - 1;
  const int32_t X1 = static_cast<int32_t>(std::ceil(CX + RX)) + 1;
  const int32_t Y0 = static_cast<int32_t>(std::floor(CY - RY)) - 1;
  const int32_t Y1 = static_cast<int32_t>(std::ceil(CY + RY)) + 1;
  for (int32_t Y = Y0; Y <= Y1; ++Y)
    for (int32_t X = X0; X <= X1; ++X) {
      // With CX 12 and RX 5.2, on the centre line, X = 7 gives -0.87 and is filled, while X = 6
      // gives -1.06 and is not.
      const double DX = (X + 0.5 - CX) / RX, DY = (Y + 0.5 - CY) / RY;
      if (DX * DX + DY * DY <= 1.0) Put(X, Y, C);
    }
}

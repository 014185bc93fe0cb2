// A small 32-bit drawing surface for the tile sheet tool: plain pixel, rectangle and ellipse
// operations on 0xAARRGGBB values, top row first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "world/UTileSheet.h"

struct TRgb {
  int32_t R = 0, G = 0, B = 0;
};

// The sheet's transparent colour (world/UTileSheet.h).
constexpr TRgb KeyColor{(SheetKeyColor >> 16) & 0xFF, (SheetKeyColor >> 8) & 0xFF,
                        SheetKeyColor & 0xFF};

uint32_t ToArgb(TRgb C);
// Channels scaled by Factor (1 keeps the colour), clamped to 0..255.
TRgb Shade(TRgb C, double Factor);
TRgb Mix(TRgb A, TRgb B, double T);
// A fixed hash of a position and a seed: the same every run, 0..255.
int32_t Noise(int32_t X, int32_t Y, int32_t Seed);

class TTileCanvas {
public:
  TTileCanvas(int32_t Width, int32_t Height, TRgb Fill);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  std::span<const uint32_t> Pixels() const { return FPixels; }

  // Out-of-range positions are ignored, so shapes may overhang a cell's sheet edge.
  void Put(int32_t X, int32_t Y, TRgb C);
  TRgb Get(int32_t X, int32_t Y) const;
  void FillRect(int32_t X, int32_t Y, int32_t W, int32_t H, TRgb C);
  // Pixels whose centres (X + 0.5, Y + 0.5) lie inside the ellipse.
  void FillEllipse(double CX, double CY, double RX, double RY, TRgb C);

private:
  int32_t FWidth;
  int32_t FHeight;
  std::vector<uint32_t> FPixels;
};

// Interpolation set-up: the texture coordinate and diffuse colour of a primitive as planes over
// pixel coordinates, computed once per primitive from its snapped vertices.
#pragma once

#include <array>
#include <cstdint>

#include "soft3d/Sampler.h"
#include "soft3d/SpanRasterizer.h"
#include "soft3d/VertexFormat.h"

// A texel coordinate s(px, py) = Origin + StepX*px + StepY*py, every term reduced modulo
// Period (the texture size << 32). Integer arithmetic from here on, so s is exactly affine in
// the pixel coordinates: the fast paths rely on that.
struct TTexturePlane {
  TFixed32 Origin = 0;
  TFixed32 StepX = 0;
  TFixed32 StepY = 0;
  TFixed32 Period = 1;

  // Px and Py are non-negative, so the sum is too (below 2^57).
  TFixed32 At(int32_t Px, int32_t Py) const {
    // Period is the size << 32: reducing the whole part by the size is a 32-bit division.
    const TFixed32 Sum = Origin + StepX * Px + StepY * Py;
    const uint32_t Size = static_cast<uint32_t>(Period >> TexelFractionBits);
    const uint32_t Whole = static_cast<uint32_t>(Sum >> TexelFractionBits) % Size;
    return (static_cast<TFixed32>(Whole) << TexelFractionBits) |
           (Sum & ((TFixed32{1} << TexelFractionBits) - 1));
  }
  TFixed32 Next(TFixed32 Value) const {
    Value += StepX;
    return Value >= Period ? Value - Period : Value;
  }
  bool operator==(const TTexturePlane&) const = default;
};

struct TTexturePlanes {
  TTexturePlane S;
  TTexturePlane T;
  // Texels per pixel squared above 1: the primitive is minified.
  bool Minified = false;
  bool operator==(const TTexturePlanes&) const = default;
};

// Texel coordinates s = u*W - 0.5, t = v*H - 0.5 over the triangle (A, B, C), of non-zero
// area, with Rounding (BilinearRounding or PointRounding) added.
TTexturePlanes SetupTexturePlanes(const std::array<TSnapPoint, 3>& Points,
                                  const std::array<TDrawVertex, 3>& Vertices, int32_t Width,
                                  int32_t Height);
TTexturePlanes WithRounding(TTexturePlanes Planes, TFixed32 Rounding);

// The diffuse colour: constant when the vertices share it, else each channel interpolated.
struct TColorPlanes {
  bool Flat = true;
  uint32_t Color = 0xFFFFFFFFu;
  // Per channel (shift 0, 8, 16, 24): value at pixel (0, 0) and steps, in 1/65536.
  std::array<double, 4> Origin{};
  std::array<double, 4> StepX{};
  std::array<double, 4> StepY{};
  bool operator==(const TColorPlanes&) const = default;
};

TColorPlanes SetupColorPlanes(const std::array<TSnapPoint, 3>& Points,
                              const std::array<TDrawVertex, 3>& Vertices);

// Walks the colour along one span in 16.16 fixed point.
class TColorWalk {
public:
  TColorWalk(const TColorPlanes& Planes, int32_t Px, int32_t Py);
  uint32_t Current() const;
  void Step();

private:
  std::array<int64_t, 4> FValue{};
  std::array<int64_t, 4> FStep{};
};

// Plane set-up for texture coordinates and diffuse colours.
#include "soft3d/AttributePlanes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double FixedOne = 4294967296.0;  // 2^32
constexpr double SubPixels = 256.0;

// Unreduced plane in double precision; the colour planes keep it as it is, while the texture
// planes reduce it to fixed point.
struct TGradient {
  double Origin;  // value at pixel (0, 0)
  double StepX;   // per pixel
  double StepY;
};

// The plane through three values at the snapped points (area non-zero).
TGradient PlaneThrough(const std::array<TSnapPoint, 3>& P, double V0, double V1, double V2) {
  // Edge vectors from P[0] in 1/256 pixel. The steps follow by Cramer's rule, so the winding's
  // sign cancels between numerator and Area.
  const double X1 = static_cast<double>(P[1].X - P[0].X);
  const double Y1 = static_cast<double>(P[1].Y - P[0].Y);
  const double X2 = static_cast<double>(P[2].X - P[0].X);
  const double Y2 = static_cast<double>(P[2].Y - P[0].Y);
  const double Area = static_cast<double>(Area2(P[0], P[1], P[2]));
  const double D1 = V1 - V0;
  const double D2 = V2 - V0;
  // One length over an area leaves 1/256 pixel in the denominator, which SubPixels undoes. With
  // corners (0,0), (2560,0), (0,2560) and values 0, 10, 0 this is 10 * 2560 / 6553600 * 256 = 1
  // per pixel.
  const double StepX = (D1 * Y2 - D2 * Y1) / Area * SubPixels;
  const double StepY = (D2 * X1 - D1 * X2) / Area * SubPixels;
  const double Origin = V0 - StepX * (static_cast<double>(P[0].X) / SubPixels) -
                        StepY * (static_cast<double>(P[0].Y) / SubPixels);
  return TGradient{Origin, StepX, StepY};
}

// Value modulo Size as a fixed-point number in [0, Size << 32). fmod is exact.
TFixed32 Reduce(double Value, int32_t Size) {
  // The remainder keeps the sign of Value: -0.5 with Size 64 stays -0.5 and becomes 63.5 below.
  double Rest = std::fmod(Value, static_cast<double>(Size));
  // An infinite or NaN Value gives NaN here, and converting that to an integer would be undefined.
  if (!std::isfinite(Rest)) Rest = 0.0;
  if (Rest < 0.0) Rest += Size;
  const TFixed32 Period = TFixed32{Size} << TexelFractionBits;
  TFixed32 Fixed = static_cast<TFixed32>(std::nearbyint(Rest * FixedOne));
  // Rounding can reach Period itself, as for a Value just below 0, and that must wrap to 0.
  if (Fixed >= Period) Fixed -= Period;
  if (Fixed < 0) Fixed += Period;
  return Fixed;
}

// Steps may be reduced too because sums are taken modulo Period: a step of -1 in a 64-texel
// texture becomes 63. This keeps At's terms non-negative and lets Next wrap with one subtraction.
TTexturePlane ReducePlane(const TGradient& Gradient, int32_t Size) {
  return TTexturePlane{Reduce(Gradient.Origin, Size), Reduce(Gradient.StepX, Size),
                       Reduce(Gradient.StepY, Size), TFixed32{Size} << TexelFractionBits};
}

}  // namespace

// The planes returned carry no filter rounding: the caller picks the filter from Minified first,
// then applies WithRounding.
TTexturePlanes SetupTexturePlanes(const std::array<TSnapPoint, 3>& Points,
                                  const std::array<TDrawVertex, 3>& Vertices, int32_t Width,
                                  int32_t Height) {
  // Texel address: s = u*W - 0.5 (exact in double for a float u and W <= 2^14).
  auto S = [&](const TDrawVertex& V) { return static_cast<double>(V.U) * Width - 0.5; };
  auto T = [&](const TDrawVertex& V) { return static_cast<double>(V.V) * Height - 0.5; };
  const TGradient SPlane = PlaneThrough(Points, S(Vertices[0]), S(Vertices[1]), S(Vertices[2]));
  const TGradient TPlane = PlaneThrough(Points, T(Vertices[0]), T(Vertices[1]), T(Vertices[2]));
  TTexturePlanes Planes;
  Planes.S = ReducePlane(SPlane, Width);
  Planes.T = ReducePlane(TPlane, Height);
  // Uses the unreduced gradients, since a reduced step of -1 would look like a huge one. Steps of
  // 2 and 2 give 4, minified; a 1:1 sprite gives exactly 1 and is not. A mirrored texture makes
  // the determinant negative, hence fabs.
  Planes.Minified =
      std::fabs(SPlane.StepX * TPlane.StepY - SPlane.StepY * TPlane.StepX) > 1.0;
  return Planes;
}

TTexturePlanes WithRounding(TTexturePlanes Planes, TFixed32 Rounding) {
  // Both terms lie in [0, Period): one subtraction reduces the sum.
  for (TTexturePlane* Plane : {&Planes.S, &Planes.T}) {
    Plane->Origin += Rounding;
    if (Plane->Origin >= Plane->Period) Plane->Origin -= Plane->Period;
  }
  return Planes;
}

TColorPlanes SetupColorPlanes(const std::array<TSnapPoint, 3>& Points,
                              const std::array<TDrawVertex, 3>& Vertices) {
  TColorPlanes Planes;
  Planes.Color = Vertices[0].Color;
  Planes.Flat = Vertices[1].Color == Vertices[0].Color && Vertices[2].Color == Vertices[0].Color;
  // The gradients stay zero, so flat planes of equal colour compare equal. A TColorWalk must not
  // be built from them, as it reads only the gradients.
  if (Planes.Flat) return Planes;
  for (int Channel = 0; Channel < 4; ++Channel) {
    auto Value = [&](const TDrawVertex& V) {
      return static_cast<double>((V.Color >> (8 * Channel)) & 0xFFu);
    };
    const TGradient Plane =
        PlaneThrough(Points, Value(Vertices[0]), Value(Vertices[1]), Value(Vertices[2]));
    Planes.Origin[Channel] = Plane.Origin;
    Planes.StepX[Channel] = Plane.StepX;
    Planes.StepY[Channel] = Plane.StepY;
  }
  return Planes;
}

// Each span starts from the plane itself, so the rounding error of FStep builds up only along one
// row.
TColorWalk::TColorWalk(const TColorPlanes& Planes, int32_t Px, int32_t Py) {
  // Clamped so that a sliver's steep plane cannot overflow; covered pixels lie between the
  // vertex colours anyway.
  constexpr double Limit = 1048576.0;
  for (int Channel = 0; Channel < 4; ++Channel) {
    const double Value =
        Planes.Origin[Channel] + Planes.StepX[Channel] * Px + Planes.StepY[Channel] * Py;
    FValue[Channel] =
        static_cast<int64_t>(std::nearbyint(std::clamp(Value, -Limit, Limit) * 65536.0));
    FStep[Channel] = static_cast<int64_t>(
        std::nearbyint(std::clamp(Planes.StepX[Channel], -Limit, Limit) * 65536.0));
  }
}

uint32_t TColorWalk::Current() const {
  uint32_t Color = 0;
  for (int Channel = 0; Channel < 4; ++Channel) {
    // Adding half rounds to nearest: 127.5 is held as 8355840 and comes out as 128.
    const int64_t Value = std::clamp<int64_t>((FValue[Channel] + 32768) >> 16, 0, 255);
    Color |= static_cast<uint32_t>(Value) << (8 * Channel);
  }
  return Color;
}

// FValue is left unclamped, so a channel that overshoots 255 returns on the right pixel.
void TColorWalk::Step() {
  for (int Channel = 0; Channel < 4; ++Channel) FValue[Channel] += FStep[Channel];
}

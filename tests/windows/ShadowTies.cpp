// Shadow-edge ties between two frames of the same scene.
#include "tests/windows/ShadowTies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr uint32_t ShadowBlack = 0x000000u;
constexpr size_t SampleLimit = 10;

// Distance from P to the segment A-B, in double so that the long extruded sides keep their
// precision near the screen.
double DistanceToSegment(double PX, double PY, const TFloatPoint& A, const TFloatPoint& B) {
  // Casting one operand makes the subtraction itself run in double; casting the difference would
  // come after the rounding.
  const double DX = static_cast<double>(B.X) - A.X;
  const double DY = static_cast<double>(B.Y) - A.Y;
  const double Length2 = DX * DX + DY * DY;
  double T = 0.0;
  // T is the projection of P along A-B, clamped to the ends: for A (0,0), B (10,0) and P (12,0) it
  // falls from 1.2 to 1, giving distance 2. A side of zero length keeps T at 0, which avoids
  // dividing by zero and measures to A.
  if (Length2 > 0.0) T = std::clamp(((PX - A.X) * DX + (PY - A.Y) * DY) / Length2, 0.0, 1.0);
  return std::hypot(PX - (A.X + T * DX), PY - (A.Y + T * DY));
}

int32_t LargestChannelDifference(uint32_t A, uint32_t B) {
  int32_t Largest = 0;
  for (int32_t Shift = 0; Shift <= 16; Shift += 8) {
    const auto CA = static_cast<int32_t>((A >> Shift) & 0xFFu);
    const auto CB = static_cast<int32_t>((B >> Shift) & 0xFFu);
    Largest = std::max(Largest, std::abs(CA - CB));
  }
  return Largest;
}

}  // namespace

bool IsNearShadowEdge(std::span<const TShadowQuad> Quads, int32_t X, int32_t Y) {
  // The modulo closes the outline, joining corner 3 back to corner 0.
  for (const TShadowQuad& Quad : Quads)
    for (size_t Side = 0; Side < Quad.size(); ++Side)
      if (DistanceToSegment(X, Y, Quad[Side], Quad[(Side + 1) % Quad.size()]) <= 0.5)
        return true;
  return false;
}

TFrameDiff DiffFrames(std::span<const uint32_t> First, std::span<const uint32_t> Second,
                      int32_t Width, int32_t Height, std::span<const TShadowQuad> Quads) {
  TFrameDiff Result;
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) {
      const size_t Index = static_cast<size_t>(Y) * static_cast<size_t>(Width) + X;
      // The top byte is dropped, so it can neither cause a difference nor hide shadow black.
      const uint32_t A = First[Index] & 0xFFFFFFu;
      const uint32_t B = Second[Index] & 0xFFFFFFu;
      if (A == B) continue;
      ++Result.Differing;
      // Updated before the tie test, so ties count towards it too.
      Result.LargestChannel = std::max(Result.LargestChannel, LargestChannelDifference(A, B));
      const bool OneIsShadow = (A == ShadowBlack) != (B == ShadowBlack);
      if (OneIsShadow && IsNearShadowEdge(Quads, X, Y)) continue;
      ++Result.Unexplained;
      // Only the samples are capped; Unexplained goes on counting.
      if (Result.Samples.size() < SampleLimit) Result.Samples.push_back({X, Y});
    }
  return Result;
}

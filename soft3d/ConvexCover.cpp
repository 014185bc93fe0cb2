// Containment of convex polygons under the fill rule, in exact 64-bit arithmetic.
#include "soft3d/ConvexCover.h"

#include <algorithm>

namespace {

constexpr int64_t SubPixels = 256;

int64_t EdgeFunction(const TCoverLine& Line, const TSnapPoint& P) {
  // |A|, |B| <= 2^30 and |p| <= 2^29 (MaxCoordinate), |C| <= 2^60: the sum stays below 2^62.
  return Line.A * P.X + Line.B * P.Y + Line.C;
}

}  // namespace

void AppendCoverLines(std::span<const TSnapPoint> Points, int32_t Width, int32_t Height,
                      std::vector<TCoverLine>& Lines) {
  const size_t Count = Points.size();
  const int Orientation = ConvexOrientation(Points);
  // The target's pixels are sampled at the integer points of this box (in 1/256 units).
  const TSnapPoint Samples[4] = {{0, 0},
                                 {SubPixels * (Width - 1), 0},
                                 {0, SubPixels * (Height - 1)},
                                 {SubPixels * (Width - 1), SubPixels * (Height - 1)}};
  for (size_t I = 0; I < Count; ++I) {
    // Walked clockwise on the screen, as the rasteriser walks them: the inside is E > 0.
    const TSnapPoint& P = Points[I];
    const TSnapPoint& Q = Points[Orientation > 0 ? (I + 1) % Count : (I + Count - 1) % Count];
    const int64_t Dx = Q.X - P.X;
    const int64_t Dy = Q.Y - P.Y;
    if (Dx == 0 && Dy == 0) continue;
    const TCoverLine Line{-Dy, Dx, Dy * P.X - Dx * P.Y};
    if (std::all_of(std::begin(Samples), std::end(Samples),
                    [&](const TSnapPoint& S) { return EdgeFunction(Line, S) > 0; }))
      continue;
    Lines.push_back(Line);
  }
}

// Let p be a pixel of Inner. The fill rule admits p only where every edge function of Inner
// is at least 0, so p lies in Inner's closed outline. Outer admits p when each of its edges
// does, and an edge does when E(p) > 0, or E(p) == 0 on a top or left edge. An edge left out
// has every pixel of the target strictly inside. For a kept edge every vertex of Inner, hence
// all of Inner, has E >= 0. If E(p) > 0 the edge admits p. If E(p) == 0, p lies on Inner's
// boundary where it touches the edge's line: either inside one of Inner's edges lying on
// that line with the inside on the same side, so the same direction and the same rule, which
// admitted p; or at a vertex of Inner whose two edges both admitted p, so both are top or
// left. The directions of top and left edges form a half-open half-turn, and the line's
// direction lies between those of the vertex's two edges (Inner is convex and touches the
// line there from inside), so the line is a top or left edge too.
bool Covers(std::span<const TCoverLine> Outer, std::span<const TSnapPoint> Inner) {
  for (const TCoverLine& Line : Outer)
    for (const TSnapPoint& P : Inner)
      if (EdgeFunction(Line, P) < 0) return false;
  return true;
}

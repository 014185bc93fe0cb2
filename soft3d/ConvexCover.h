// Whether one convex polygon's pixels all belong to another's, decided exactly from their
// vertices: a one-colour fill that lies inside another of the same colour need not be drawn.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "soft3d/SpanRasterizer.h"

// One edge of a convex polygon as an exact line: E(p) = A * p.x + B * p.y + C is positive
// inside, and E is the edge function the fill rule tests (p in 1/256 pixel).
struct TCoverLine {
  int64_t A = 0;
  int64_t B = 0;
  int64_t C = 0;
};

// Appends the lines of a convex polygon (a triangle, or a fan that passed IsStrictlyConvexFan)
// of non-zero area that matter on a Width x Height target: an edge with every pixel of the
// target strictly inside it is left out.
void AppendCoverLines(std::span<const TSnapPoint> Points, int32_t Width, int32_t Height,
                      std::vector<TCoverLine>& Lines);

// True when every pixel that the convex polygon Inner covers on the target is also covered by
// the polygon whose lines (from AppendCoverLines, same target) are Outer.
bool Covers(std::span<const TCoverLine> Outer, std::span<const TSnapPoint> Inner);

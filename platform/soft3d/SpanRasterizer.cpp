// Coverage by Direct3D 9's rules, computed exactly in 64-bit fixed point.
#include "platform/soft3d/SpanRasterizer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int64_t SubPixels = 256;

int64_t FloorDiv(int64_t Numerator, int64_t Divisor) {
  int64_t Quotient = Numerator / Divisor;
  if ((Numerator % Divisor != 0) && ((Numerator < 0) != (Divisor < 0))) --Quotient;
  return Quotient;
}

int64_t CeilDiv(int64_t Numerator, int64_t Divisor) { return -FloorDiv(-Numerator, Divisor); }

int Sign(int64_t Value) { return (Value > 0) - (Value < 0); }

// One non-horizontal edge as a per-row pixel bound: floor(N / Divisor) kept exactly as
// quotient and remainder while N grows by a constant each row (a Bresenham walk).
struct TEdgeWalk {
  int64_t Quotient;
  int64_t Remainder;
  int64_t Divisor;
  int64_t QuotientStep;
  int64_t RemainderStep;
  bool IsLeft;  // bounds the span from the left: px >= -Quotient

  void Step() {
    Quotient += QuotientStep;
    Remainder += RemainderStep;
    if (Remainder >= Divisor) {
      Remainder -= Divisor;
      ++Quotient;
    }
  }
};

}  // namespace

TSnapPoint SnapPoint(float X, float Y) {
  // nearbyint rounds halves to even, as the rest of the system rounds.
  return TSnapPoint{static_cast<TFixed8>(std::nearbyint(static_cast<double>(X) * SubPixels)),
                    static_cast<TFixed8>(std::nearbyint(static_cast<double>(Y) * SubPixels))};
}

int64_t Area2(const TSnapPoint& A, const TSnapPoint& B, const TSnapPoint& C) {
  return (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
}

bool IsStrictlyConvexFan(std::span<const TSnapPoint> Points) {
  const size_t Count = Points.size();
  if (Count < 3) return false;
  const int Orientation = Sign(Area2(Points[0], Points[1], Points[2]));
  if (Orientation == 0) return false;
  for (size_t I = 1; I + 1 < Count; ++I)
    if (Sign(Area2(Points[0], Points[I], Points[I + 1])) != Orientation) return false;
  int DirectionChanges = 0;
  int LastDirection = 0;
  for (size_t I = 0; I < Count; ++I) {
    const TSnapPoint& A = Points[I];
    const TSnapPoint& B = Points[(I + 1) % Count];
    const TSnapPoint& C = Points[(I + 2) % Count];
    if (Sign(Area2(A, B, C)) != Orientation) return false;
    // An outline that winds once goes down and up once: two changes of vertical direction.
    const int Direction = Sign(B.Y - A.Y);
    if (Direction != 0) {
      if (LastDirection != 0 && Direction != LastDirection) ++DirectionChanges;
      LastDirection = Direction;
    }
  }
  int FirstDirection = 0;
  for (size_t I = 0; I < Count && FirstDirection == 0; ++I)
    FirstDirection = Sign(Points[(I + 1) % Count].Y - Points[I].Y);
  if (FirstDirection != LastDirection) ++DirectionChanges;
  return DirectionChanges == 2;
}

void ScanConvexPolygon(std::span<const TSnapPoint> Points, int32_t Width, int32_t Height,
                       TSpanList& Spans) {
  Spans.FirstRow = Spans.EndRow = 0;
  Spans.MinX = 0;
  Spans.MaxX = -1;
  const size_t Count = Points.size();
  if (Count < 3 || Width <= 0 || Height <= 0) return;
  int64_t Orientation = 0;
  for (size_t I = 1; I + 1 < Count && Orientation == 0; ++I)
    Orientation = Sign(Area2(Points[0], Points[I], Points[I + 1]));
  if (Orientation == 0) return;

  TFixed8 MinY = Points[0].Y;
  TFixed8 MaxY = Points[0].Y;
  for (const TSnapPoint& P : Points) {
    MinY = std::min(MinY, P.Y);
    MaxY = std::max(MaxY, P.Y);
  }
  // Pixel (px, py) is sampled at the integer point (px, py), in 1/256 units (256px, 256py).
  int64_t FirstRow = std::max<int64_t>(CeilDiv(MinY, SubPixels), 0);
  int64_t LastRow = std::min<int64_t>(FloorDiv(MaxY, SubPixels), Height - 1);

  // Fill rule. The edges are walked clockwise on the screen, so the interior lies where the
  // edge function E(p) = dx * (py - ya) - dy * (px - xa) is positive. A sample exactly on an
  // edge (E == 0) belongs to the primitive only for a top edge (horizontal, interior below:
  // dy == 0, dx > 0) or a left edge (interior to the right: dy < 0). That is the same as
  // moving every sample point right by an infinitesimal and down by a smaller one, so
  // primitives sharing an edge cover each sample exactly once. A covered sample therefore
  // needs E >= Bias, with Bias 0 on top and left edges and 1 elsewhere (E is an integer).
  // Fans of up to eight vertices (every one the game draws) need no allocation.
  constexpr size_t InlineEdges = 8;
  std::array<TEdgeWalk, InlineEdges> InlineWalks;
  std::vector<TEdgeWalk> HeapWalks(Count > InlineEdges ? Count : 0);
  const std::span<TEdgeWalk> Storage =
      Count > InlineEdges ? std::span<TEdgeWalk>(HeapWalks) : std::span<TEdgeWalk>(InlineWalks);
  size_t WalkCount = 0;
  for (size_t I = 0; I < Count; ++I) {
    const TSnapPoint& A = Points[I];
    const TSnapPoint& B = Points[Orientation > 0 ? (I + 1) % Count : (I + Count - 1) % Count];
    const int64_t Dx = B.X - A.X;
    const int64_t Dy = B.Y - A.Y;
    if (Dx == 0 && Dy == 0) continue;
    const bool TopOrLeft = Dy < 0 || (Dy == 0 && Dx > 0);
    const int64_t Bias = TopOrLeft ? 0 : 1;
    if (Dy == 0) {
      // A horizontal edge keeps rows on one side: a top edge those with 256py >= ya, a
      // bottom edge those with 256py < ya.
      if (Dx > 0)
        FirstRow = std::max<int64_t>(FirstRow, CeilDiv(A.Y, SubPixels));
      else
        LastRow = std::min<int64_t>(LastRow, CeilDiv(A.Y, SubPixels) - 1);
      continue;
    }
    // E >= Bias at row py reads N - 256*dy*px >= 0 with N = dx*(256py - ya) + dy*xa - Bias:
    // px <= floor(N / (256dy)) for dy > 0, px >= -floor(N / (256|dy|)) for dy < 0.
    const int64_t Divisor = SubPixels * (Dy > 0 ? Dy : -Dy);
    const int64_t Numerator = Dx * (SubPixels * FirstRow - A.Y) + Dy * A.X - Bias;
    const int64_t Quotient = FloorDiv(Numerator, Divisor);
    const int64_t QuotientStep = FloorDiv(SubPixels * Dx, Divisor);
    Storage[WalkCount++] = TEdgeWalk{Quotient, Numerator - Quotient * Divisor, Divisor,
                                     QuotientStep, SubPixels * Dx - QuotientStep * Divisor,
                                     Dy < 0};
  }
  if (FirstRow > LastRow) return;
  const std::span<TEdgeWalk> Walks = Storage.first(WalkCount);

  const size_t Rows = static_cast<size_t>(LastRow - FirstRow + 1);
  if (Spans.Begin.size() < Rows) {
    Spans.Begin.resize(Rows);
    Spans.End.resize(Rows);
  }
  int32_t MinX = Width;
  int32_t MaxX = -1;
  int64_t FirstCovered = -1;
  int64_t LastCovered = -1;
  // Each row takes the tightest left and right bound of all edges (the polygon is convex),
  // clipped to the target's columns [0, Width).
  for (int64_t Row = FirstRow; Row <= LastRow; ++Row) {
    int64_t Left = 0;
    int64_t Right = Width - 1;
    for (TEdgeWalk& Walk : Walks) {
      if (Walk.IsLeft)
        Left = std::max(Left, -Walk.Quotient);
      else
        Right = std::min(Right, Walk.Quotient);
      Walk.Step();
    }
    const size_t Index = static_cast<size_t>(Row - FirstRow);
    if (Left <= Right) {
      Spans.Begin[Index] = static_cast<int32_t>(Left);
      Spans.End[Index] = static_cast<int32_t>(Right + 1);
      MinX = std::min(MinX, static_cast<int32_t>(Left));
      MaxX = std::max(MaxX, static_cast<int32_t>(Right));
      if (FirstCovered < 0) FirstCovered = Row;
      LastCovered = Row;
    } else {
      Spans.Begin[Index] = Spans.End[Index] = 0;
    }
  }
  if (FirstCovered < 0) return;
  // Drop empty rows at both ends so that the bounding box is tight.
  const size_t Skip = static_cast<size_t>(FirstCovered - FirstRow);
  if (Skip > 0) {
    std::copy(Spans.Begin.begin() + Skip, Spans.Begin.begin() + Rows, Spans.Begin.begin());
    std::copy(Spans.End.begin() + Skip, Spans.End.begin() + Rows, Spans.End.begin());
  }
  Spans.FirstRow = static_cast<int32_t>(FirstCovered);
  Spans.EndRow = static_cast<int32_t>(LastCovered + 1);
  Spans.MinX = MinX;
  Spans.MaxX = MaxX;
}

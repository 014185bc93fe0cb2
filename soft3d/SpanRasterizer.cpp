// Coverage by Direct3D 9's rules, computed exactly in 64-bit fixed point.
#include "soft3d/SpanRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "soft3d/PixelRuns.h"

namespace {

constexpr int64_t SubPixels = 256;

int64_t FloorDiv(int64_t Numerator, int64_t Divisor) {
  int64_t Quotient = Numerator / Divisor;
  if ((Numerator % Divisor != 0) && ((Numerator < 0) != (Divisor < 0))) --Quotient;
  return Quotient;
}

int64_t CeilDiv(int64_t Numerator, int64_t Divisor) { return -FloorDiv(-Numerator, Divisor); }

int Sign(int64_t Value) { return (Value > 0) - (Value < 0); }

// The index after and before I around an outline of Count points, without the division a
// remainder costs (every fan pays it per vertex, several times).
size_t NextIndex(size_t I, size_t Count) { return I + 1 == Count ? 0 : I + 1; }
size_t PreviousIndex(size_t I, size_t Count) { return I == 0 ? Count - 1 : I - 1; }

// Applies one edge to Count consecutive rows: a left edge raises Begin to -Quotient, a right
// edge lowers End to Quotient + 1, each clipped to [0, Width]. The walk lives in locals so
// that the row stores cannot make the compiler reload it.
template <bool IsLeft>
void BoundRows(const TEdgeWalk& Walk, int64_t Count, int32_t Width, int32_t* Bounds) {
  int64_t Quotient = Walk.Quotient;
  int64_t Remainder = Walk.Remainder;
  const int64_t Divisor = Walk.Divisor;
  const int64_t QuotientStep = Walk.QuotientStep;
  const int64_t RemainderStep = Walk.RemainderStep;
  for (int64_t Row = 0; Row < Count; ++Row) {
    if constexpr (IsLeft)
      Bounds[Row] = static_cast<int32_t>(
          std::max<int64_t>(Bounds[Row], std::min<int64_t>(-Quotient, Width)));
    else
      Bounds[Row] = static_cast<int32_t>(
          std::min<int64_t>(Bounds[Row], std::max<int64_t>(Quotient + 1, 0)));
    Quotient += QuotientStep;
    Remainder += RemainderStep;
    if (Remainder >= Divisor) {
      Remainder -= Divisor;
      ++Quotient;
    }
  }
}

}  // namespace

void TEdgeWalk::Advance(int64_t Rows) {
  if (Rows <= 0) return;
  const int64_t Numerator = Remainder + RemainderStep * Rows;
  const int64_t Carry = FloorDiv(Numerator, Divisor);
  Quotient += QuotientStep * Rows + Carry;
  Remainder = Numerator - Carry * Divisor;
}

void TConvexEdges::Reset(size_t Count) {
  FCount = 0;
  if (Count > FInline.size())
    FHeap.resize(Count);
  else
    FHeap.clear();
}

namespace {

// Nearest integer, halves to even, of |Value| < 2^51 without a library call: adding 1.5 * 2^52
// leaves no fractional bits, so the addition itself rounds (in the default rounding mode, the
// one nearbyint would use).
double RoundToEven(double Value) {
  constexpr double Shifter = 6755399441055744.0;
  return (Value + Shifter) - Shifter;
}

}  // namespace

TSnapPoint SnapPoint(float X, float Y) {
  // Halves go to even, as the rest of the system rounds. |X| * 256 <= 2^29.
  return TSnapPoint{static_cast<TFixed8>(RoundToEven(static_cast<double>(X) * SubPixels)),
                    static_cast<TFixed8>(RoundToEven(static_cast<double>(Y) * SubPixels))};
}

int64_t Area2(const TSnapPoint& A, const TSnapPoint& B, const TSnapPoint& C) {
  return (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
}

int ConvexOrientation(std::span<const TSnapPoint> Points) {
  int Orientation = 0;
  for (size_t I = 1; I + 1 < Points.size() && Orientation == 0; ++I)
    Orientation = Sign(Area2(Points[0], Points[I], Points[I + 1]));
  return Orientation;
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
    const TSnapPoint& B = Points[NextIndex(I, Count)];
    const TSnapPoint& C = Points[NextIndex(NextIndex(I, Count), Count)];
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
    FirstDirection = Sign(Points[NextIndex(I, Count)].Y - Points[I].Y);
  if (FirstDirection != LastDirection) ++DirectionChanges;
  return DirectionChanges == 2;
}

TRowBounds ConvexRowBounds(std::span<const TSnapPoint> Points, int32_t Width, int32_t Height) {
  const size_t Count = Points.size();
  if (Count < 3 || Width <= 0 || Height <= 0) return {};
  TFixed8 MinY = Points[0].Y;
  TFixed8 MaxY = Points[0].Y;
  for (const TSnapPoint& P : Points) {
    MinY = std::min(MinY, P.Y);
    MaxY = std::max(MaxY, P.Y);
  }
  // Pixel (px, py) is sampled at the integer point (px, py), in 1/256 units (256px, 256py).
  TRowBounds Rows{std::max<int64_t>(CeilDiv(MinY, SubPixels), 0),
                  std::min<int64_t>(FloorDiv(MaxY, SubPixels), Height - 1)};

  // Only rows where the polygon meets the target's columns can hold pixels. That part of
  // the polygon is bounded by its vertices inside the strip 0 <= x <= Width and by its
  // edges' crossings of the strip's sides, so those bound the rows worth walking (found in
  // double precision, widened by a row on each side). Far-reaching shadow quads span every
  // row of the target but cross its columns on a few of them.
  const double StripRight = static_cast<double>(Width) * SubPixels;
  double Low = HUGE_VAL;
  double High = -HUGE_VAL;
  for (size_t I = 0; I < Count; ++I) {
    const TSnapPoint& A = Points[I];
    const TSnapPoint& B = Points[NextIndex(I, Count)];
    const double Ax = static_cast<double>(A.X), Ay = static_cast<double>(A.Y);
    const double Bx = static_cast<double>(B.X), By = static_cast<double>(B.Y);
    if (Ax >= 0 && Ax <= StripRight) Low = std::min(Low, Ay), High = std::max(High, Ay);
    for (const double Side : {0.0, StripRight}) {
      if ((Ax < Side) == (Bx < Side)) continue;
      const double Y = Ay + (By - Ay) * ((Side - Ax) / (Bx - Ax));
      Low = std::min(Low, Y);
      High = std::max(High, Y);
    }
  }
  if (Low > High) return {};
  Rows.First = std::max<int64_t>(Rows.First, static_cast<int64_t>(std::floor(Low / SubPixels)) - 1);
  Rows.Last = std::min<int64_t>(Rows.Last, static_cast<int64_t>(std::ceil(High / SubPixels)) + 1);
  return Rows;
}

void SetupConvexEdges(std::span<const TSnapPoint> Points, int32_t Width, int32_t Height,
                      TConvexEdges& Edges) {
  SetupConvexEdges(Points, Width, ConvexRowBounds(Points, Width, Height), Edges);
}

void SetupConvexEdges(std::span<const TSnapPoint> Points, int32_t Width, const TRowBounds& Rows,
                      TConvexEdges& Edges) {
  Edges.FirstRow = 0;
  Edges.LastRow = -1;
  Edges.Reset(0);
  const size_t Count = Points.size();
  const int Orientation = ConvexOrientation(Points);
  if (Orientation == 0 || Rows.IsEmpty()) return;
  int64_t FirstRow = Rows.First;
  int64_t LastRow = Rows.Last;

  // Fill rule. The edges are walked clockwise on the screen, so the interior lies where the
  // edge function E(p) = dx * (py - ya) - dy * (px - xa) is positive. A sample exactly on an
  // edge (E == 0) belongs to the primitive only for a top edge (horizontal, interior below:
  // dy == 0, dx > 0) or a left edge (interior to the right: dy < 0). That is the same as
  // moving every sample point right by an infinitesimal and down by a smaller one, so
  // primitives sharing an edge cover each sample exactly once. A covered sample therefore
  // needs E >= Bias, with Bias 0 on top and left edges and 1 elsewhere (E is an integer).
  Edges.Reset(Count);
  for (size_t I = 0; I < Count; ++I) {
    const TSnapPoint& A = Points[I];
    const TSnapPoint& B =
        Points[Orientation > 0 ? NextIndex(I, Count) : PreviousIndex(I, Count)];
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
    // A left edge wholly left of column 0, or a right edge wholly right of the last column,
    // bounds nothing inside the target.
    if (Dy < 0 && std::max(A.X, B.X) <= 0) continue;
    if (Dy > 0 && std::min(A.X, B.X) >= SubPixels * Width) continue;
    const int64_t EdgeFirstRow = CeilDiv(std::min(A.Y, B.Y), SubPixels);
    const int64_t EdgeLastRow = FloorDiv(std::max(A.Y, B.Y), SubPixels);
    if (EdgeFirstRow > EdgeLastRow || EdgeLastRow < FirstRow || EdgeFirstRow > LastRow) continue;
    const int64_t Numerator = Dx * (SubPixels * EdgeFirstRow - A.Y) + Dy * A.X - Bias;
    const int64_t Quotient = FloorDiv(Numerator, Divisor);
    const int64_t QuotientStep = FloorDiv(SubPixels * Dx, Divisor);
    Edges.Push(TEdgeWalk{Quotient, Numerator - Quotient * Divisor, Divisor, QuotientStep,
                         SubPixels * Dx - QuotientStep * Divisor, Dy < 0, EdgeFirstRow,
                         EdgeLastRow});
  }
  Edges.FirstRow = FirstRow;
  Edges.LastRow = LastRow;
}

void ScanConvexPolygon(std::span<const TSnapPoint> Points, int32_t Width, int32_t Height,
                       TSpanList& Spans) {
  Spans.FirstRow = Spans.EndRow = 0;
  Spans.MinX = 0;
  Spans.MaxX = -1;
  TConvexEdges Edges;
  SetupConvexEdges(Points, Width, Height, Edges);
  if (Edges.IsEmpty()) return;
  const int64_t FirstRow = Edges.FirstRow;
  const int64_t LastRow = Edges.LastRow;
  const size_t Rows = static_cast<size_t>(LastRow - FirstRow + 1);
  if (Spans.Begin.size() < Rows) {
    Spans.Begin.resize(Rows);
    Spans.End.resize(Rows);
  }
  std::fill_n(Spans.Begin.begin(), Rows, 0);
  // The widest stores: left to itself the compiler stores one bound at a time. A uint32_t
  // may alias an int32_t, and Width and Rows lie below 2^14 and 2^31.
  FillPixels(reinterpret_cast<uint32_t*>(Spans.End.data()), static_cast<int32_t>(Rows),
             static_cast<uint32_t>(Width));
  // Each edge bounds only the rows its closed y-range spans: the polygon is convex, so in
  // any other row the edges that do span it imply its half-plane. Left edges raise Begin,
  // right edges lower End, both clipped to the target's columns [0, Width).
  for (TEdgeWalk& Walk : Edges.Walks()) {
    const int64_t Row = std::max(FirstRow, Walk.FirstRow);
    const int64_t Last = std::min(LastRow, Walk.LastRow);
    if (Row > Last) continue;
    Walk.Advance(Row - Walk.FirstRow);
    const size_t Index = static_cast<size_t>(Row - FirstRow);
    const int64_t Count = Last - Row + 1;
    if (Walk.IsLeft)
      BoundRows<true>(Walk, Count, Width, Spans.Begin.data() + Index);
    else
      BoundRows<false>(Walk, Count, Width, Spans.End.data() + Index);
  }
  Spans.FirstRow = static_cast<int32_t>(FirstRow);
  Spans.EndRow = static_cast<int32_t>(LastRow + 1);
  Spans.MinX = 0;
  Spans.MaxX = Width - 1;
}

void TightenSpans(TSpanList& Spans) {
  int32_t MinX = std::numeric_limits<int32_t>::max();
  int32_t MaxX = -1;
  int32_t FirstCovered = -1;
  int32_t LastCovered = -1;
  for (int32_t Row = Spans.FirstRow; Row < Spans.EndRow; ++Row) {
    const size_t Index = static_cast<size_t>(Row - Spans.FirstRow);
    if (Spans.Begin[Index] < Spans.End[Index]) {
      MinX = std::min(MinX, Spans.Begin[Index]);
      MaxX = std::max(MaxX, Spans.End[Index] - 1);
      if (FirstCovered < 0) FirstCovered = Row;
      LastCovered = Row;
    }
  }
  if (FirstCovered < 0) {
    Spans.FirstRow = Spans.EndRow = 0;
    Spans.MinX = 0;
    Spans.MaxX = -1;
    return;
  }
  const size_t Skip = static_cast<size_t>(FirstCovered - Spans.FirstRow);
  const size_t Rows = static_cast<size_t>(LastCovered - Spans.FirstRow + 1);
  if (Skip > 0) {
    std::copy(Spans.Begin.begin() + Skip, Spans.Begin.begin() + Rows, Spans.Begin.begin());
    std::copy(Spans.End.begin() + Skip, Spans.End.begin() + Rows, Spans.End.begin());
  }
  Spans.FirstRow = FirstCovered;
  Spans.EndRow = LastCovered + 1;
  Spans.MinX = MinX;
  Spans.MaxX = MaxX;
}

void ScanRectangle(TFixed8 X0, TFixed8 Y0, TFixed8 X1, TFixed8 Y1, int32_t Width, int32_t Height,
                   TSpanList& Spans) {
  // The fill rule for a rectangle: left and top edges include the centres on them, right and
  // bottom edges do not, so the columns are ceil(X0) <= px < ceil(X1) and likewise the rows.
  const int64_t Left = std::max<int64_t>(CeilDiv(X0, SubPixels), 0);
  const int64_t Right = std::min<int64_t>(CeilDiv(X1, SubPixels), Width);
  const int64_t Top = std::max<int64_t>(CeilDiv(Y0, SubPixels), 0);
  const int64_t Bottom = std::min<int64_t>(CeilDiv(Y1, SubPixels), Height);
  Spans.FirstRow = Spans.EndRow = 0;
  Spans.MinX = 0;
  Spans.MaxX = -1;
  if (Left >= Right || Top >= Bottom) return;
  const size_t Rows = static_cast<size_t>(Bottom - Top);
  if (Spans.Begin.size() < Rows) {
    Spans.Begin.resize(Rows);
    Spans.End.resize(Rows);
  }
  // Wide stores, as for the polygon's preset bounds; both lie in [0, Width].
  FillPixels(reinterpret_cast<uint32_t*>(Spans.Begin.data()), static_cast<int32_t>(Rows),
             static_cast<uint32_t>(Left));
  FillPixels(reinterpret_cast<uint32_t*>(Spans.End.data()), static_cast<int32_t>(Rows),
             static_cast<uint32_t>(Right));
  Spans.FirstRow = static_cast<int32_t>(Top);
  Spans.EndRow = static_cast<int32_t>(Bottom);
  Spans.MinX = static_cast<int32_t>(Left);
  Spans.MaxX = static_cast<int32_t>(Right - 1);
}

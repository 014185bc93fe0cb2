// Triangle and convex-polygon set-up: vertex snapping, the top-left fill rule and the spans of
// pixels a primitive covers, clipped to the target.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Screen coordinates in 1/256 pixel.
using TFixed8 = int64_t;

struct TSnapPoint {
  TFixed8 X = 0;
  TFixed8 Y = 0;
};

// Vertices must lie within this many pixels of the origin. It keeps every edge-function
// product below 2^62 (coordinates below 2^29 in 1/256 px, targets below 2^14 px).
constexpr float MaxCoordinate = 2097152.0f;
constexpr int32_t MaxTargetSize = 16384;

// Rounds a finite position within MaxCoordinate to the nearest 1/256 pixel.
TSnapPoint SnapPoint(float X, float Y);

// Twice the signed area of (A, B, C): positive when the triangle turns clockwise on the
// screen (y grows downwards).
int64_t Area2(const TSnapPoint& A, const TSnapPoint& B, const TSnapPoint& C);

// The winding of a convex polygon: 1 clockwise on the screen, -1 counter-clockwise, 0 when it
// has no area.
int ConvexOrientation(std::span<const TSnapPoint> Points);

// True when the fan's outline is a strictly convex polygon that winds once and every fan
// triangle has the same non-zero orientation; its pixels are then those of the outline.
bool IsStrictlyConvexFan(std::span<const TSnapPoint> Points);

// One non-horizontal edge of a convex polygon as a per-row pixel bound: floor(N / Divisor)
// kept exactly as quotient and remainder while N grows by a constant each row (a Bresenham
// walk). A left edge bounds the row's pixels from the left (px >= -Quotient), a right edge
// from the right (px <= Quotient).
struct TEdgeWalk {
  int64_t Quotient;
  int64_t Remainder;
  int64_t Divisor;
  int64_t QuotientStep;
  int64_t RemainderStep;
  bool IsLeft;
  int64_t FirstRow;  // the rows the edge spans, where Quotient starts
  int64_t LastRow;

  // Jumps Rows rows ahead at once (one division instead of a walk).
  void Advance(int64_t Rows);
};

// A convex polygon set up for walking: rows FirstRow..LastRow (clipped to the target) may
// hold pixels; in each of them the pixels are those every edge spanning the row admits,
// clipped to the target's columns. Edges that bound nothing inside the target are left out.
class TConvexEdges {
public:
  TConvexEdges() = default;
  TConvexEdges(const TConvexEdges&) = delete;
  TConvexEdges& operator=(const TConvexEdges&) = delete;

  int64_t FirstRow = 0;
  int64_t LastRow = -1;
  bool IsEmpty() const { return FirstRow > LastRow; }
  std::span<TEdgeWalk> Walks() { return Storage().first(FCount); }

  // Clears the walks and makes room for Count of them.
  void Reset(size_t Count);
  void Push(const TEdgeWalk& Walk) { Storage()[FCount++] = Walk; }

private:
  // Fans of up to eight vertices (every one the game draws) need no allocation.
  std::span<TEdgeWalk> Storage() {
    return FHeap.empty() ? std::span<TEdgeWalk>(FInline) : std::span<TEdgeWalk>(FHeap);
  }
  std::array<TEdgeWalk, 8> FInline{};
  std::vector<TEdgeWalk> FHeap;
  size_t FCount = 0;
};

// Rows First..Last of a Width x Height target hold every pixel of a convex polygon (a triangle,
// or a fan that passed IsStrictlyConvexFan) and may include a row without any at either end;
// empty when no row can hold one. The rows SetupConvexEdges walks lie among them.
struct TRowBounds {
  int64_t First = 0;
  int64_t Last = -1;
  bool IsEmpty() const { return First > Last; }
};
TRowBounds ConvexRowBounds(std::span<const TSnapPoint> Points, int32_t Width, int32_t Height);

// Sets up a convex polygon (a triangle, or a fan that passed IsStrictlyConvexFan) of non-zero
// area, either winding, for a Width x Height target. Empty when no row can hold a pixel.
void SetupConvexEdges(std::span<const TSnapPoint> Points, int32_t Width, int32_t Height,
                      TConvexEdges& Edges);
// The same, with Rows the polygon's ConvexRowBounds on that target, already known.
void SetupConvexEdges(std::span<const TSnapPoint> Points, int32_t Width, const TRowBounds& Rows,
                      TConvexEdges& Edges);

// Covered pixels of one primitive: row FirstRow + i covers [Begin[i], End[i]).
struct TSpanList {
  int32_t FirstRow = 0;
  int32_t EndRow = 0;
  int32_t MinX = 0;  // columns that hold every covered pixel, inclusive
  int32_t MaxX = -1;
  std::vector<int32_t> Begin;
  std::vector<int32_t> End;
  bool IsEmpty() const { return FirstRow >= EndRow; }
};

// Fills Spans with the pixels of the axis-aligned rectangle [X0, X1) x [Y0, Y1) (X0 < X1,
// Y0 < Y1), clipped: the same pixels as ScanConvexPolygon gives for its four corners.
void ScanRectangle(TFixed8 X0, TFixed8 Y0, TFixed8 X1, TFixed8 Y1, int32_t Width, int32_t Height,
                   TSpanList& Spans);

// Fills Spans with the pixels of a convex polygon (a triangle, or a fan that passed
// IsStrictlyConvexFan) of non-zero area, either winding, clipped to Width x Height. Rows
// may be empty (Begin >= End), at the ends too, and the bounding box is the target's
// columns: a one-colour fill needs no more, and finding the tight box costs another pass
// over the rows.
void ScanConvexPolygon(std::span<const TSnapPoint> Points, int32_t Width, int32_t Height,
                       TSpanList& Spans);

// Drops the empty rows at both ends and narrows MinX and MaxX to the covered pixels, for
// loops that address texels relative to the bounding box. Leaves an empty list empty.
void TightenSpans(TSpanList& Spans);

// Consecutive opaque fills of one colour, merged per row so that each covered pixel is
// written once however often the fills overlap (the game's shadow quads overlap heavily), and
// a polygon that lies inside another is not walked at all.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "soft3d/ConvexCover.h"
#include "soft3d/SpanRasterizer.h"
#include "soft3d/Surface.h"

class TFillBatch {
public:
  // Adds the spans of one fill. A pending batch of another colour or target is written
  // out first. Order among fills of one colour does not matter: every covered pixel ends
  // up with that colour.
  void Add(const TSurfaceView& Target, const TSpanList& Spans, uint32_t Color);
  // Adds the pixels of a convex polygon (as ScanConvexPolygon takes it), the same pixels as
  // Add with its spans. Its edges are walked row by row straight into the coverage mask when
  // the batch is written out, unless another polygon of the batch covers all its pixels.
  void AddConvexPolygon(const TSurfaceView& Target, std::span<const TSnapPoint> Points,
                        uint32_t Color);
  // Writes the pending pixels; called before anything else reads or writes the target.
  void Flush();
  bool IsPending() const { return FPending; }

private:
  // Makes the batch pending for Target and Color (written out first when it held another)
  // and widens its rows to include [FirstRow, EndRow).
  void Extend(const TSurfaceView& Target, uint32_t Color, int32_t FirstRow, int32_t EndRow);
  // Marks the pending polygons that no other one covers and empties the list.
  void MarkPolygons();
  void SkipCoveredPolygons();
  void MarkPolygon(std::span<TEdgeWalk> Walks, int64_t FirstRow, int64_t EndRow);

  // Polygons are tested against this many of the tallest ones: for the game's 125 shadows
  // about 1,300 exact tests, which find most of the covered ones.
  static constexpr size_t MaxCovers = 16;
  // Bounds the tests and the memory of a long batch: this many polygons are marked at once.
  static constexpr size_t MaxPendingPolygons = 1024;

  struct TPendingPolygon {
    size_t FirstPoint;  // in FPoints
    size_t Points;
    TRowBounds Rows;  // from ConvexRowBounds
    bool Skipped;
  };

  bool FPending = false;
  TSurfaceView FTarget;
  uint32_t FColor = 0;
  int32_t FWordsPerRow = 0;
  int32_t FFirstRow = 0;
  int32_t FEndRow = 0;
  // One bit per pixel of the target, row by row: covered by a pending fill.
  std::vector<uint64_t> FCovered;
  TConvexEdges FEdges;
  std::vector<int64_t> FBreaks;
  std::vector<TPendingPolygon> FPolygons;
  std::vector<TSnapPoint> FPoints;
  std::vector<size_t> FOrder;
  // The polygons found so far that others are tested against, their lines one after another.
  struct TCover {
    size_t FirstLine;  // in FCoverLines
    size_t Lines;
    TRowBounds Rows;
  };
  std::vector<TCover> FCovers;
  std::vector<TCoverLine> FCoverLines;
};

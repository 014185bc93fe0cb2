// Consecutive opaque fills of one colour, merged per row so that each covered pixel is
// written once however often the fills overlap (the game's shadow quads overlap heavily).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/soft3d/SpanRasterizer.h"
#include "platform/soft3d/Surface.h"

class TFillBatch {
public:
  // Adds the spans of one fill. A pending batch of another colour or target is written
  // out first. Order among fills of one colour does not matter: every covered pixel ends
  // up with that colour.
  void Add(const TSurfaceView& Target, const TSpanList& Spans, uint32_t Color);
  // Adds the pixels of a convex polygon (as ScanConvexPolygon takes it), the same pixels as
  // Add with its spans: its edges are walked row by row straight into the coverage mask.
  void AddConvexPolygon(const TSurfaceView& Target, std::span<const TSnapPoint> Points,
                        uint32_t Color);
  // Writes the pending pixels; called before anything else reads or writes the target.
  void Flush();
  bool IsPending() const { return FPending; }

private:
  // Makes the batch pending for Target and Color (written out first when it held another)
  // and widens its rows to include [FirstRow, EndRow).
  void Extend(const TSurfaceView& Target, uint32_t Color, int32_t FirstRow, int32_t EndRow);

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
};

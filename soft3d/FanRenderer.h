// Drawing of one triangle fan of pre-transformed vertices into a target: chooses, per
// primitive, the cheapest span loop that gives the general pipeline's exact pixels. Opaque
// untextured fills of one colour may be held back and merged until Flush.
#pragma once

#include <span>
#include <vector>

#include "soft3d/FillBatch.h"
#include "soft3d/PipelineState.h"
#include "soft3d/RenderPath.h"
#include "soft3d/SpanRasterizer.h"
#include "soft3d/Surface.h"
#include "soft3d/VertexFormat.h"

class TFanRenderer {
public:
  // Called by DrawPrimitiveUP with at least three vertices, every coordinate finite and the
  // positions within MaxCoordinate. Texture is null when no texture is bound (it then acts
  // as opaque white). Draws nothing outside Target.
  void DrawFan(const TSurfaceView& Target, const TTexelView* Texture,
               const TPipelineState& State, std::span<const TDrawVertex> Vertices,
               TRenderPath Path = TRenderPath::Fastest);
  // Writes fills still held back for merging. Call before anything else reads or writes
  // the target of the last DrawFan.
  void Flush() { FBatch.Flush(); }

private:
  TFillBatch FBatch;
  TSpanList FSpans;
  std::vector<TSnapPoint> FPoints;
};

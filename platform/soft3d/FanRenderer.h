// Drawing of one triangle fan of pre-transformed vertices into a target: chooses, per
// primitive, the cheapest span loop that gives the general pipeline's exact pixels. Opaque
// writes (fills, merged fills of one colour, plain sprite copies) may be held back until
// Flush, so that each pixel is written once.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/soft3d/OpaqueQueue.h"
#include "platform/soft3d/PipelineState.h"
#include "platform/soft3d/RenderPath.h"
#include "platform/soft3d/SpanRasterizer.h"
#include "platform/soft3d/Surface.h"
#include "platform/soft3d/VertexFormat.h"

class TFanRenderer {
public:
  // Called by DrawPrimitiveUP with at least three vertices, every coordinate finite and the
  // positions within MaxCoordinate. Texture is null when no texture is bound (it then acts
  // as opaque white). Draws nothing outside Target.
  void DrawFan(const TSurfaceView& Target, const TTexelView* Texture,
               const TPipelineState& State, std::span<const TDrawVertex> Vertices,
               TRenderPath Path = TRenderPath::Fastest);
  // Fills the part of [Left, Right) x [Top, Bottom) that lies on Target with Color, as a
  // clear does; an empty or inverted rectangle fills nothing.
  void FillRect(const TSurfaceView& Target, int64_t Left, int64_t Top, int64_t Right,
                int64_t Bottom, uint32_t Color, TRenderPath Path = TRenderPath::Fastest);
  // Writes what is still held back. Call before anything else reads or writes the target
  // of the last draw, or changes the texels it read.
  void Flush() { FQueue.Flush(); }

private:
  TOpaqueQueue FQueue;
  TSpanList FSpans;
  std::vector<TSnapPoint> FPoints;
};

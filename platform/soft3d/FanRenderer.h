// Drawing of one triangle fan of pre-transformed vertices into a target: chooses, per
// primitive, the cheapest span loop that gives the general pipeline's exact pixels.
#pragma once

#include <span>
#include <vector>

#include "platform/soft3d/PipelineState.h"
#include "platform/soft3d/SpanRasterizer.h"
#include "platform/soft3d/Surface.h"
#include "platform/soft3d/VertexFormat.h"

enum class TRenderPath {
  // Fast paths wherever their pixels equal the general path's.
  Fastest,
  // Every triangle on its own through the per-pixel pipeline; the reference for tests.
  GeneralOnly,
};

class TFanRenderer {
public:
  // Called by DrawPrimitiveUP with at least three vertices, every coordinate finite and the
  // positions within MaxCoordinate. Texture is null when no texture is bound (it then acts
  // as opaque white). Draws nothing outside Target.
  void DrawFan(const TSurfaceView& Target, const TTexelView* Texture,
               const TPipelineState& State, std::span<const TDrawVertex> Vertices,
               TRenderPath Path = TRenderPath::Fastest);

private:
  TSpanList FSpans;
  std::vector<TSnapPoint> FPoints;
};

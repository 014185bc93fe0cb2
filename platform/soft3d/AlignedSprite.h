// The 1:1 sprite recognised from its float vertices before any set-up: a rectangle on
// half-pixel edges whose texels step one per pixel, drawn straight from texel rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/soft3d/PipelineState.h"
#include "platform/soft3d/Surface.h"
#include "platform/soft3d/VertexFormat.h"

// A target rectangle [Left, Right) x [Top, Bottom), clipped to the target, and the texel
// (I, J) that its first pixel reads; the texel rows and columns wrap.
struct TTexelRect {
  int32_t Left, Top, Right, Bottom;
  int32_t I, J;
};

struct TAlignedSprite {
  bool Draws = false;  // false when culled or wholly off the target
  TTexelRect Rect{};
  uint32_t Diffuse = 0;
  // Opaque, and the stage passes each texel through unchanged: the pixels are a plain copy.
  bool Copies = false;
};

// The sprite when the fan is one (any pixel it draws is the general per-pixel path's), or
// nothing. Called with vertices as for TFanRenderer::DrawFan.
std::optional<TAlignedSprite> RecogniseAlignedSprite(const TSurfaceView& Target,
                                                     const TTexelView& Texture,
                                                     const TPipelineState& State,
                                                     std::span<const TDrawVertex> Vertices);

// Shades Count pixels from Dst on with the texels of one texel row from column I on, wrapped,
// and the sprite's diffuse colour: the pixels the general path gives a sprite's row.
void ShadeAlignedRun(const TPipelineState& State, uint32_t Diffuse, uint32_t* Dst,
                     const uint32_t* Row, int32_t TextureWidth, int32_t I, int32_t Count);

// The same for a sprite that Copies: Count texels of one texel row from column I on, copied
// to Dst; a run that passes the texture's right edge goes on from its column 0 (WRAP).
inline void CopyWrappedTexels(uint32_t* Dst, const uint32_t* Row, int32_t TextureWidth,
                              int32_t I, int32_t Count) {
  while (Count > 0) {
    const int32_t Run = Count < TextureWidth - I ? Count : TextureWidth - I;
    CopyPixels(Dst, Row + I, Run);
    Dst += Run;
    Count -= Run;
    I = 0;
  }
}

// The 1:1 sprite recognised from its float vertices before any set-up: a rectangle on
// half-pixel edges whose texels step one per pixel, drawn straight from texel rows.
#pragma once

#include <cstdint>
#include <span>

#include "soft3d/PipelineState.h"
#include "soft3d/Surface.h"
#include "soft3d/VertexFormat.h"

// Draws the fan when it is such a sprite and returns true; returns false, having touched
// nothing, for anything else. The pixels are those the general per-pixel path gives. Called
// with a bound texture and vertices as for TFanRenderer::DrawFan; pending merged fills must
// have been written first.
bool DrawAlignedSprite(const TSurfaceView& Target, const TTexelView& Texture,
                       const TPipelineState& State, std::span<const TDrawVertex> Vertices);

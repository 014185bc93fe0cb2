// Two frames of the same scene from two Direct3D 9 implementations may differ only where a
// shadow edge passes exactly through pixel centres: there the fill rule decides, and
// implementations break such ties differently. This tells those pixels from real faults.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/UGfxDevice.h"

using TShadowQuad = std::array<TFloatPoint, 4>;

struct TFrameDiff {
  int32_t Differing = 0;      // pixels whose colours differ
  int32_t LargestChannel = 0; // largest difference of one colour channel, 0 to 255
  int32_t Unexplained = 0;    // differing pixels that are no shadow-edge tie
  // The first few unexplained pixels, for the message.
  std::vector<std::array<int32_t, 2>> Samples;
};

// True when the pixel centre (X, Y) lies within half a pixel of a side of one of Quads.
bool IsNearShadowEdge(std::span<const TShadowQuad> Quads, int32_t X, int32_t Y);

// Compares two frames of Width x Height pixels, 0xRRGGBB each, top row first. A differing
// pixel is a tie when it is shadow black in one frame and not in the other and lies near a
// shadow edge; both frames are lit from the same eye, so they share Quads.
TFrameDiff DiffFrames(std::span<const uint32_t> First, std::span<const uint32_t> Second,
                      int32_t Width, int32_t Height, std::span<const TShadowQuad> Quads);

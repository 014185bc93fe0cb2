// How large a window opens on a scaled desktop: the same whole-number rule on every platform.
#pragma once

#include <cstdint>

// The DPI of an unscaled desktop (100 %).
constexpr uint32_t BaseDesktopDpi = 96;

// The whole number a Frame-sized client area is enlarged by on a desktop of Dpi: floor(Dpi /
// 96), no larger than keeps FrameWidth x FrameHeight times it inside WorkWidth x WorkHeight
// (the screen less its panels), and at least 1 (a work area smaller than the frame, or no
// frame, gives 1).
int32_t WholeDesktopScale(uint32_t Dpi, int32_t FrameWidth, int32_t FrameHeight,
                          int32_t WorkWidth, int32_t WorkHeight);

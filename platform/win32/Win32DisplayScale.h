// High-DPI displays: the game's frame shown at a whole-number scale of the display's.
#pragma once

#include <cstdint>

#include "platform/Win32Api.h"

// The DPI of the display Window is on, as the system tells a per-monitor DPI-aware program;
// 96 (100 %) where the system cannot tell.
UINT WindowDpi(HWND Window);

// The largest whole number that a display scale of Dpi allows (1 below 200 %, 2 from 200 %
// on, ...) and that keeps a client area of Frame times it inside WorkWidth x WorkHeight;
// at least 1.
int32_t WholeDisplayScale(UINT Dpi, int32_t FrameWidth, int32_t FrameHeight, int32_t WorkWidth,
                          int32_t WorkHeight);

// Gives a framed window (one with a caption) the client area FrameWidth x FrameHeight times
// the whole scale of Dpi on its monitor, keeping its top-left corner unless the window would
// then reach past the monitor's work area. Borderless windows (full screen, offscreen) are
// left alone.
void FitClientToDisplayScale(HWND Window, int32_t FrameWidth, int32_t FrameHeight, UINT Dpi);

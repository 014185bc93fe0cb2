// High-DPI displays: the game's frame shown at a whole-number scale of the display's.
#pragma once

#include <cstdint>

#include "platform/Win32Api.h"

// The DPI of the display Window is on, as the system tells a per-monitor DPI-aware program;
// 96 (100 %) where the system cannot tell.
UINT WindowDpi(HWND Window);

// Gives a framed window (one with a caption) the client area FrameWidth x FrameHeight times
// the whole scale of Dpi on its monitor (platform/DesktopScale's rule), keeping its top-left
// corner unless the window would then reach past the monitor's work area. Borderless windows
// (full screen, offscreen) are left alone.
void FitClientToDisplayScale(HWND Window, int32_t FrameWidth, int32_t FrameHeight, UINT Dpi);

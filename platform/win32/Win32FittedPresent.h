// The swap chains that show frames in client areas of another size (platform/FrameTap.h).
#pragma once

#include "platform/Win32Api.h"

// Forgets the window, releasing its chain and with it its hold on the device: before the
// window goes away.
void ForgetFittedPresent(HWND Window);
// Fits the window again to a whole multiple of its frame for a display of Dpi, once the
// window has moved to another monitor; nothing before its first frame.
void RefitToDisplayScale(HWND Window, UINT Dpi);

// The swap chains that show frames in client areas of another size (platform/FrameTap.h).
#pragma once

#include "platform/Win32Api.h"

// Releases the window's chain, and with it its hold on the device: before the window goes
// away, or once its client area has the frame's size again.
void ForgetFittedPresent(HWND Window);

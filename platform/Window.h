// Windows for tests and tools: an offscreen window needs no display and keeps the last
// presented frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Win32Api.h"

// A window with this client size and no display. It lives until the process ends or
// DestroyOffscreenWindow is called.
HWND CreateOffscreenWindow(int32_t Width, int32_t Height);
void DestroyOffscreenWindow(HWND Window);

// The last presented frame as 0xAARRGGBB, top row first; false before the first Present.
bool ReadPresentedFrame(HWND Window, std::vector<uint32_t>& Pixels, int32_t& Width,
                        int32_t& Height);

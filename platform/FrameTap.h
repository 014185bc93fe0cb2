// Lets a window that keeps its frames read the finished back buffer just before Present,
// for tests and tools on Windows. Off Windows the software Direct3D 9 hands every frame to
// its window itself, so there is nothing to do.
#pragma once

#include "platform/D3D9Api.h"

#ifdef _WIN32
// Copies the back buffer when Window is an offscreen window (platform/Window.h); costs one
// lookup otherwise.
void TapFrameBeforePresent(IDirect3DDevice9& Device, HWND Window);
#else
inline void TapFrameBeforePresent(IDirect3DDevice9&, HWND) {}
#endif

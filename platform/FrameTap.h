// Lets the Windows window layer see the finished back buffer just before Present: a window
// that keeps its frames reads it, for tests and tools, and a window whose client area has
// another size shows it enlarged crisply. Off Windows the software Direct3D 9 hands every
// frame to its window itself, so there is nothing to do.
#pragma once

#include "platform/D3D9Api.h"

#ifdef _WIN32
// Copies the back buffer when Window is an offscreen window (platform/Window.h); costs one
// lookup otherwise. maze.exe carries it too, rather than a build for tests only, because the
// Wine checks compare frames that the real Direct3D 9 drew through this very Present: what
// they pass is the program shipped. The game makes no offscreen window, so its lookup is
// in an empty list.
void TapFrameBeforePresent(IDirect3DDevice9& Device, HWND Window);
// When Window's client area is not the back buffer's size (full screen, a high-DPI scale, a
// window resized by hand), shows the finished back buffer there enlarged by the largest whole
// number that fits, centred on black (platform/FrameFit), and answers true with the result in
// Result; the device's own Present, which would stretch it smoothly, is then skipped. False
// when the sizes agree.
bool PresentFitted(IDirect3DDevice9& Device, HWND Window, HRESULT& Result);
#else
inline void TapFrameBeforePresent(IDirect3DDevice9&, HWND) {}
// Off Windows the window itself fits the frame it is handed.
inline bool PresentFitted(IDirect3DDevice9&, HWND, HRESULT&) { return false; }
#endif

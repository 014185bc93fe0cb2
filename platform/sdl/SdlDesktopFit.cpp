// A window's first size on a scaled desktop: the frame times the desktop's whole scale.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/DesktopScale.h"
#include "platform/sdl/DesktopDpi.h"

namespace {

// The desktop's DPI for a window of this driver. A Wayland compositor enlarges a window by
// its output's scale by itself (the window's size is in the output's logical pixels), so
// there, as under drivers with no desktop, the game asks for nothing more.
uint32_t DriverDesktopDpi(const std::string& X11DisplayName) {
  const char* Driver = SDL_GetCurrentVideoDriver();
  if (Driver == nullptr || std::strcmp(Driver, "x11") != 0) return BaseDesktopDpi;
  return ReadX11DesktopDpi(X11DisplayName);
}

// Where a window Size long starts along one axis: where it was, moved just enough to lie
// inside the work area's span [Low, Low + Span).
int32_t PlaceSpan(int32_t Start, int32_t Size, int32_t Low, int32_t Span) {
  if (Size >= Span) return Low;
  return std::clamp(Start, Low, Low + Span - Size);
}

}  // namespace

void TSdlWindow::FitToDesktopScale(int32_t FrameWidth, int32_t FrameHeight) {
  FDesktopFitted = true;
  // Full screen, and a client area already of another size, keep the fitting rule.
  if (FFullscreen) return;
  const RECT Client = ClientRect();
  if (Client.right - Client.left != FrameWidth || Client.bottom - Client.top != FrameHeight)
    return;
  const uint32_t Dpi = DriverDesktopDpi(DisplayName());
  if (Dpi / BaseDesktopDpi < 2) return;
  SDL_Rect Work{};
  const int Display = SDL_GetWindowDisplayIndex(FWindow.get());
  if (Display < 0 || SDL_GetDisplayUsableBounds(Display, &Work) != 0) return;
  // The decorations must fit in the work area beside the client area.
  const RECT Frame = GetFrameMetrics();
  const int32_t FrameX = Frame.left + Frame.right;
  const int32_t FrameY = Frame.top + Frame.bottom;
  const int32_t Scale =
      WholeDesktopScale(Dpi, FrameWidth, FrameHeight, Work.w - FrameX, Work.h - FrameY);
  if (Scale < 2) return;
  const RECT Outer = OuterRect();
  const int32_t Width = FrameWidth * Scale + FrameX;
  const int32_t Height = FrameHeight * Scale + FrameY;
  MoveOuter(PlaceSpan(Outer.left, Width, Work.x, Work.w),
            PlaceSpan(Outer.top, Height, Work.y, Work.h), Width, Height);
}

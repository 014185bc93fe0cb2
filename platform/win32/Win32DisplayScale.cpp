// High-DPI displays. The per-monitor calls came with Windows 10; they are looked up at run
// time so that the game still starts on an older Windows, which then counts as 100 %.
#include "platform/win32/Win32DisplayScale.h"

#include <algorithm>

#include "platform/DesktopScale.h"

namespace {

using TGetDpiForWindow = UINT(WINAPI*)(HWND Window);
using TAdjustWindowRectExForDpi = BOOL(WINAPI*)(RECT* Rect, DWORD Style, BOOL Menu, DWORD ExStyle,
                                                UINT Dpi);

template <class TFunction>
TFunction User32Function(const char* Name) {
  const HMODULE User32 = GetModuleHandleW(L"user32.dll");
  if (User32 == nullptr) return nullptr;
  return reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(User32, Name)));
}

// Where a window grown to Size along one axis starts: where it was, moved just enough to lie
// inside the work area's span [Low, High). A window that cannot fit with its frame has its
// client area (ClientSize, starting ClientOffset past the window's start) centred instead,
// so that the game is seen whole.
LONG PlaceSpan(LONG Start, LONG Size, LONG ClientOffset, LONG ClientSize, LONG Low, LONG High) {
  if (Size <= High - Low) return std::clamp(Start, Low, High - Size);
  return Low + (High - Low - ClientSize) / 2 - ClientOffset;
}

}  // namespace

UINT WindowDpi(HWND Window) {
  static const auto GetDpi = User32Function<TGetDpiForWindow>("GetDpiForWindow");
  const UINT Dpi = GetDpi != nullptr ? GetDpi(Window) : 0;
  return Dpi != 0 ? Dpi : BaseDesktopDpi;
}

void FitClientToDisplayScale(HWND Window, int32_t FrameWidth, int32_t FrameHeight, UINT Dpi) {
  const auto Style = static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_STYLE));
  const auto ExStyle = static_cast<DWORD>(GetWindowLongPtrW(Window, GWL_EXSTYLE));
  if ((Style & WS_CAPTION) != WS_CAPTION) return;
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof(Monitor);
  RECT Outer{};
  if (!GetMonitorInfoW(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &Monitor) ||
      !GetWindowRect(Window, &Outer))
    return;
  const RECT& Work = Monitor.rcWork;
  const int32_t Scale = WholeDesktopScale(Dpi, FrameWidth, FrameHeight, Work.right - Work.left,
                                          Work.bottom - Work.top);
  RECT Client{};
  if (GetClientRect(Window, &Client) && Client.right - Client.left == FrameWidth * Scale &&
      Client.bottom - Client.top == FrameHeight * Scale)
    return;
  RECT Wanted{0, 0, FrameWidth * Scale, FrameHeight * Scale};
  static const auto AdjustForDpi =
      User32Function<TAdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
  const BOOL Menu = GetMenu(Window) != nullptr;
  const BOOL Adjusted = AdjustForDpi != nullptr
                            ? AdjustForDpi(&Wanted, Style, Menu, ExStyle, Dpi)
                            : AdjustWindowRectEx(&Wanted, Style, Menu, ExStyle);
  if (!Adjusted) return;
  const LONG Width = Wanted.right - Wanted.left;
  const LONG Height = Wanted.bottom - Wanted.top;
  // -Wanted.left and -Wanted.top are the frame's thickness left of and above the client area.
  const LONG Left = PlaceSpan(Outer.left, Width, -Wanted.left, FrameWidth * Scale, Work.left,
                              Work.right);
  const LONG Top = PlaceSpan(Outer.top, Height, -Wanted.top, FrameHeight * Scale, Work.top,
                             Work.bottom);
  SetWindowPos(Window, nullptr, Left, Top, Width, Height,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

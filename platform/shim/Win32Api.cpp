// The window sizing calls and GetAsyncKeyState of Win32Api.h over our window objects.
#include "platform/Win32Api.h"

#include "platform/input/KeyState.h"
#include "platform/PlatformWindow.h"

namespace {
// Window queries are answered from the window object's own rectangles, while AdjustWindowRect has
// no window and relies on these border widths, zero until SetFrameMetrics stores others.
RECT FrameMetrics{0, 0, 0, 0};

// A popup is framed only with a caption or sizing bit; any non-popup style is, even 0.
bool IsFramed(DWORD Style) {
  return (Style & WS_POPUP) == 0 || (Style & (WS_CAPTION | WS_THICKFRAME)) != 0;
}
}  // namespace

void SetFrameMetrics(const RECT& Borders) { FrameMetrics = Borders; }
RECT GetFrameMetrics() { return FrameMetrics; }

BOOL GetWindowInfo(HWND hwnd, WINDOWINFO* pwi) {
  // The caller must set cbSize first; on failure the structure stays untouched.
  if (hwnd == nullptr || pwi == nullptr || pwi->cbSize != sizeof(WINDOWINFO)) return 0;
  const RECT Outer = hwnd->OuterRect();
  const RECT Client = hwnd->ClientRect();
  pwi->rcWindow = Outer;
  pwi->rcClient = Client;
  pwi->dwStyle = hwnd->Style();
  pwi->dwExStyle = 0;
  pwi->dwWindowStatus = 0;
  pwi->cxWindowBorders = static_cast<UINT>(Client.left - Outer.left);
  // Measured at the bottom, since the top edge would include any caption.
  pwi->cyWindowBorders = static_cast<UINT>(Outer.bottom - Client.bottom);
  pwi->atomWindowType = 0;
  pwi->wCreatorVersion = 0x0400;
  return 1;
}

HMENU GetMenu(HWND) { return nullptr; }

BOOL AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu) {
  if (lpRect == nullptr) return 0;
  if (IsFramed(dwStyle)) {
    // Borders {4, 30, 4, 4} turn client {0, 0, 640, 480} into {-4, -30, 644, 484}.
    lpRect->left -= FrameMetrics.left;
    lpRect->top -= FrameMetrics.top;
    lpRect->right += FrameMetrics.right;
    lpRect->bottom += FrameMetrics.bottom;
  }
  // Our windows never carry a menu bar, so a menu adds nothing.
  (void)bMenu;
  return 1;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
  if (hWnd == nullptr) return 0;
  return hWnd->MoveOuter(X, Y, nWidth, nHeight) ? 1 : 0;
}

SHORT GetAsyncKeyState(int vKey) {
  // Only the sign bit (0x8000) reports a held key; the low bit stays clear.
  return IsKeyDown(vKey) ? static_cast<SHORT>(-32768) : SHORT{0};
}

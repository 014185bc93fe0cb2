// The Windows API subset the game calls: window sizing and the keyboard.
// On Windows this is the real API; elsewhere our own declarations, written from the
// documented API, implemented in platform/shim/ over our window objects.
#pragma once

#include "platform/WindowsHeader.h"

#ifdef _WIN32
// The game's key reads go through the held-keys record (platform/input/KeyState.h), as they
// do off Windows, so that keys count by their places (W as the Up arrow) and keys held by tools
// count alike; platform/win32/Win32Keyboard.cpp defines it.
SHORT HeldOrPressedKeyState(int vKey);
#define GetAsyncKeyState HeldOrPressedKeyState
#else
#include <cstdint>

#include "platform/VirtualKeys.h"

class TPlatformWindow;
// A window handle is our own window object (platform/PlatformWindow.h).
using HWND = TPlatformWindow*;
struct TMenuObject;
using HMENU = TMenuObject*;

using BOOL = int32_t;
using INT = int32_t;
using UINT = uint32_t;
using LONG = int32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using SHORT = int16_t;
using ATOM = uint16_t;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct WINDOWINFO {
  DWORD cbSize;
  RECT rcWindow;  // outer frame, screen coordinates
  RECT rcClient;  // client area, screen coordinates
  DWORD dwStyle;
  DWORD dwExStyle;
  DWORD dwWindowStatus;
  UINT cxWindowBorders;
  UINT cyWindowBorders;
  ATOM atomWindowType;
  WORD wCreatorVersion;
};

// Window styles: a framed, sizeable window with a caption, and a bare one.
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;

// Fills the window's geometry and style; pwi->cbSize must hold sizeof(WINDOWINFO).
BOOL GetWindowInfo(HWND hwnd, WINDOWINFO* pwi);
// Our windows have no menus: always null.
HMENU GetMenu(HWND hWnd);
// Grows a client rectangle to the outer rectangle a window of this style needs.
BOOL AdjustWindowRect(RECT* lpRect, DWORD dwStyle, BOOL bMenu);
// Moves and resizes the outer frame (screen coordinates).
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
// Bit 15 set while the key is down.
SHORT GetAsyncKeyState(int vKey);
#endif

// The window object behind an HWND off Windows. The Win32 calls of Win32Api.h and the
// software Direct3D 9 reach a window only through this interface, so neither needs SDL.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/Win32Api.h"

// The byte order of the frames a window is handed. Direct3D's X8R8G8B8 is B, G, R, X in
// memory; a browser's canvas takes R, G, B, A, and a device that draws in that order spares
// the window a conversion of every frame. Every drawing step treats red, green and blue
// alike, so the order changes no pixel's value, only where its channels sit.
enum class TFrameOrder : uint8_t { Bgrx, Rgbx };

// Memory a window lends a device to draw its frames into: 32-bit pixels in the window's
// FrameOrder, Pitch in pixels, that the window can show as they are.
struct TLentFrame {
  uint32_t* Pixels = nullptr;
  int32_t Pitch = 0;
};

class TPlatformWindow {
public:
  virtual ~TPlatformWindow() = default;

  // Geometry in screen pixels: the outer frame and the client area.
  virtual RECT OuterRect() const = 0;
  virtual RECT ClientRect() const = 0;
  virtual DWORD Style() const = 0;
  virtual bool HasMenu() const { return false; }
  // Moves the outer frame; the client area becomes the frame less the decorations that
  // AdjustWindowRect adds for this window's style.
  virtual bool MoveOuter(int32_t Left, int32_t Top, int32_t Width, int32_t Height) = 0;

  // The order of the pixels of every frame handed to this window; asked once, when a
  // device is made for it.
  virtual TFrameOrder FrameOrder() const { return TFrameOrder::Bgrx; }
  // Called by Present with the finished back buffer: pixels in FrameOrder, top row first,
  // Pitch in pixels. The window shows it stretched to its client area.
  virtual void PresentFrame(const uint32_t* Pixels, int32_t Width, int32_t Height,
                            int32_t Pitch) = 0;
  // Present of a discarding swap chain: its back buffer holds undefined pixels afterwards,
  // so the window may keep Frame's storage as its own and hand back storage of the same
  // size. Saves a full-frame copy per Present; the default copies.
  virtual void PresentDiscard(std::vector<uint32_t>& Frame, int32_t Width, int32_t Height) {
    PresentFrame(Frame.data(), Width, Height, Width);
  }
  // Memory to draw the next Width x Height frame into, so that PresentLent shows it with no
  // copy of ours: the window's own screen buffer where the client area has the frame's size,
  // else a buffer that PresentLent scales from. Nothing when the window cannot lend; the
  // device then presents its own storage. The memory stays valid, whatever happens to the
  // window meanwhile, until the next LendFrame, PresentLent or EndLend, or the window's end.
  virtual std::optional<TLentFrame> LendFrame(int32_t, int32_t) { return std::nullopt; }
  // Shows the frame drawn into the lent memory; the lending ends.
  virtual void PresentLent() {}
  // Ends a lending without showing anything: the device goes away.
  virtual void EndLend() {}
  // The last frame presented (by PresentFrame, PresentDiscard or PresentLent), as
  // 0xAARRGGBB with the X byte read as 0xFF; false before the first one.
  virtual bool ReadLastFrame(std::vector<uint32_t>& Pixels, int32_t& Width,
                             int32_t& Height) const = 0;

  // The display the window lives on, for GetDisplayMode.
  virtual void DisplaySize(int32_t& Width, int32_t& Height) const = 0;
  // A full-screen device turns the window into a borderless one covering the display.
  virtual bool SetFullscreen(bool Fullscreen) = 0;
};

// The decoration thicknesses (left, top, right, bottom) that a framed window gets from the
// window manager; the window layer sets them once it knows them. AdjustWindowRect adds
// them for every style with a caption or a sizing border, and nothing for WS_POPUP.
void SetFrameMetrics(const RECT& Borders);
RECT GetFrameMetrics();

// The window behind an HWND in the browser: the page's canvas, which shows each presented
// frame as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/PlatformWindow.h"

class TWebCanvasWindow final : public TPlatformWindow {
public:
  TWebCanvasWindow();

  RECT OuterRect() const override { return FOuter; }
  RECT ClientRect() const override { return FOuter; }
  // The canvas has no frame of its own: what sizes it is the client area alone.
  DWORD Style() const override { return WS_POPUP; }
  bool MoveOuter(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override;

  void PresentFrame(const uint32_t* Pixels, int32_t Width, int32_t Height,
                    int32_t Pitch) override;
  bool ReadLastFrame(std::vector<uint32_t>& Pixels, int32_t& Width,
                     int32_t& Height) const override;

  void DisplaySize(int32_t& Width, int32_t& Height) const override;
  // A page cannot take the screen for itself without a user gesture.
  bool SetFullscreen(bool Fullscreen) override { return !Fullscreen; }

private:
  RECT FOuter;
  std::vector<uint32_t> FRgba;  // the last frame in the canvas's byte order R, G, B, A
  std::vector<int32_t> FChanged;  // the rectangles the last frame changed, four values each
  int32_t FFrameWidth = 0;
  int32_t FFrameHeight = 0;
};

// Whether the page holds the canvas (element id "canvas") that windows draw into.
bool PageHasCanvas();

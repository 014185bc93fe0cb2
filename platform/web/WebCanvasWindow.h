// The window behind an HWND in the browser: the page's canvas. The device draws each frame
// straight into memory the window lends it, in the canvas's own byte order, and presenting
// hands that memory to the canvas as it is: no copy or conversion of ours.
#pragma once

#include <cstdint>
#include <optional>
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

  // A canvas's ImageData is R, G, B, A in memory.
  TFrameOrder FrameOrder() const override { return TFrameOrder::Rgbx; }
  void PresentFrame(const uint32_t* Pixels, int32_t Width, int32_t Height,
                    int32_t Pitch) override;
  void PresentDiscard(std::vector<uint32_t>& Frame, int32_t Width, int32_t Height) override;
  std::optional<TLentFrame> LendFrame(int32_t Width, int32_t Height) override;
  void PresentLent() override;
  void EndLend() override {}
  bool ReadLastFrame(std::vector<uint32_t>& Pixels, int32_t& Width,
                     int32_t& Height) const override;

  void DisplaySize(int32_t& Width, int32_t& Height) const override;
  // A page cannot take the screen for itself without a user gesture.
  bool SetFullscreen(bool Fullscreen) override { return !Fullscreen; }

private:
  void Show();

  RECT FOuter;
  std::vector<uint32_t> FFrame;  // the canvas's pixels, R, G, B, X in memory
  int32_t FFrameWidth = 0;
  int32_t FFrameHeight = 0;
  bool FShown = false;  // a frame has been presented
};

// Whether the page holds the canvas (element id "canvas") that windows draw into.
bool PageHasCanvas();

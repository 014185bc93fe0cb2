// A window with no display: it keeps its geometry and the last presented frame.
#include "platform/Window.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/PlatformWindow.h"

namespace {

// Stands in for a real window in memory: one rectangle serves as both outer frame and client area,
// and both present calls leave their pixels in a single tightly packed buffer with its size beside
// it. ReadLastFrame copies that buffer out, and the free functions below reach the object through
// its HWND. An empty buffer means nothing was presented yet, so the present calls turn away sizes
// that would empty it.
class TOffscreenWindow final : public TPlatformWindow {
public:
  TOffscreenWindow(int32_t Width, int32_t Height) : FOuter{0, 0, Width, Height} {}

  RECT OuterRect() const override { return FOuter; }
  RECT ClientRect() const override { return FOuter; }
  DWORD Style() const override { return WS_POPUP; }
  bool MoveOuter(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override {
    if (Width < 0 || Height < 0) return false;
    // RECT holds edges, not sizes: Left 10 with Width 640 gives a right edge of 650.
    FOuter = RECT{Left, Top, Left + Width, Top + Height};
    return true;
  }

  void PresentFrame(const uint32_t* Pixels, int32_t Width, int32_t Height,
                    int32_t Pitch) override {
    if (Pixels == nullptr || Width <= 0 || Height <= 0 || Pitch < Width) return;
    // Present runs every frame: keep it a plain row copy and leave the X byte to the rare
    // read-back.
    const size_t RowBytes = static_cast<size_t>(Width) * sizeof(uint32_t);
    FFrame.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height));
    // Rows are copied singly because Pitch may exceed Width: with Width 640 and Pitch 656, row 2
    // is read from pixel 1312 and stored at 1280.
    for (int32_t Row = 0; Row < Height; ++Row)
      std::memcpy(FFrame.data() + static_cast<ptrdiff_t>(Row) * Width,
                  Pixels + static_cast<ptrdiff_t>(Row) * Pitch, RowBytes);
    FFrameWidth = Width;
    FFrameHeight = Height;
  }

  void PresentDiscard(std::vector<uint32_t>& Frame, int32_t Width, int32_t Height) override {
    if (Width <= 0 || Height <= 0) return;
    const size_t Size = static_cast<size_t>(Width) * static_cast<size_t>(Height);
    if (Frame.size() != Size) return;
    // On the first call FFrame is still empty, so without this resize the swap would hand the
    // caller a vector of no pixels instead of Size.
    FFrame.resize(Size);
    FFrame.swap(Frame);
    FFrameWidth = Width;
    FFrameHeight = Height;
  }

  bool ReadLastFrame(std::vector<uint32_t>& Pixels, int32_t& Width,
                     int32_t& Height) const override {
    // The output arguments stay untouched when there is no frame.
    if (FFrame.empty()) return false;
    // The X byte of an X8R8G8B8 target reads back as opaque.
    Pixels.resize(FFrame.size());
    std::transform(FFrame.begin(), FFrame.end(), Pixels.begin(),
                   [](uint32_t Pixel) { return Pixel | 0xFF000000u; });
    Width = FFrameWidth;
    Height = FFrameHeight;
    return true;
  }

  void DisplaySize(int32_t& Width, int32_t& Height) const override {
    Width = 1024;
    Height = 768;
  }
  bool SetFullscreen(bool) override { return true; }

private:
  RECT FOuter;
  std::vector<uint32_t> FFrame;
  int32_t FFrameWidth = 0;
  int32_t FFrameHeight = 0;
};

}  // namespace

HWND CreateOffscreenWindow(int32_t Width, int32_t Height) {
  return new TOffscreenWindow(std::max(Width, 0), std::max(Height, 0));
}

void DestroyOffscreenWindow(HWND Window) { delete Window; }

bool ReadPresentedFrame(HWND Window, std::vector<uint32_t>& Pixels, int32_t& Width,
                        int32_t& Height) {
  return Window != nullptr && Window->ReadLastFrame(Pixels, Width, Height);
}

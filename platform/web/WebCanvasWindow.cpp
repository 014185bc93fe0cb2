// The page's canvas as a window: frames come drawn in its byte order and go to it as they are.
#include "platform/web/WebCanvasWindow.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/GameFrame.h"

namespace {

constexpr int32_t CanvasWidth = GameFrameWidth;
constexpr int32_t CanvasHeight = GameFrameHeight;

// The X byte the device leaves is no concern of the page: the canvas is opaque (alpha:
// false), so it shows every pixel's colour as it is.
inline uint32_t ArgbOf(uint32_t Rgbx) {
  return 0xFF000000u | ((Rgbx & 0xFFu) << 16) | (Rgbx & 0x0000FF00u) | ((Rgbx >> 16) & 0xFFu);
}

}  // namespace

// The ImageData is a view of the wasm memory, made again only when the frame moves or the
// memory grows, so putImageData's own copy is the only one. The put waits for the end of the
// current task: the browser paints between tasks, so a frame presented over in the same task
// (the test mode's ticks) would never be seen, and the one put is of the last. The live game
// presents once per animation frame, and its put follows at once.
EM_JS(void, PutCanvasFrame, (const uint32_t* Pixels, int32_t Width, int32_t Height), {
  var first = !Module['mazePending'];
  Module['mazePending'] = [Pixels, Width, Height];
  if (first) queueMicrotask(function () {
    var pending = Module['mazePending'];
    Module['mazePending'] = null;
    Module['mazePutFrame'](pending[0], pending[1], pending[2]);
  });
});

EM_JS(void, DefineCanvasPut, (), {
  Module['mazePutFrame'] = function (Pixels, Width, Height) {
    var canvas = Module['canvas'] || document.getElementById('canvas');
    if (!canvas) return;
    if (canvas.width != Width || canvas.height != Height) {
      canvas.width = Width;
      canvas.height = Height;
    }
    // Opaque, and desynchronized: the canvas goes to the screen without waiting for the
    // page's other drawing, which cost a fifth of the page's CPU in Chromium. The page asks
    // for the same context early (platform/web/index.html).
    if (!Module['mazeContext'])
      Module['mazeContext'] = canvas.getContext('2d', {alpha: false, desynchronized: true});
    var image = Module['mazeImage'];
    if (!image || image.data.buffer !== HEAPU8.buffer || Module['mazeImageAt'] !== Pixels ||
        image.width != Width || image.height != Height) {
      image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Pixels, Width * Height * 4),
                            Width, Height);
      Module['mazeImage'] = image;
      Module['mazeImageAt'] = Pixels;
    }
    Module['mazeContext'].putImageData(image, 0, 0);
    if (Module['onFramePut']) Module['onFramePut']();
  };
});

EM_JS(int32_t, ScreenWidth, (), { return screen.width | 0; });
EM_JS(int32_t, ScreenHeight, (), { return screen.height | 0; });
EM_JS(int32_t, PageCanvasCount, (), {
  return (Module['canvas'] || document.getElementById('canvas')) ? 1 : 0;
});

TWebCanvasWindow::TWebCanvasWindow() : FOuter{0, 0, CanvasWidth, CanvasHeight} {
  DefineCanvasPut();
}

bool TWebCanvasWindow::MoveOuter(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  if (Width < 0 || Height < 0) return false;
  FOuter = RECT{Left, Top, Left + Width, Top + Height};
  return true;
}

void TWebCanvasWindow::Show() {
  FShown = true;
  PutCanvasFrame(FFrame.data(), FFrameWidth, FFrameHeight);
}

std::optional<TLentFrame> TWebCanvasWindow::LendFrame(int32_t Width, int32_t Height) {
  if (Width <= 0 || Height <= 0) return std::nullopt;
  const size_t Count = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  // The lent memory is the canvas's own picture: the next frame is drawn over the last.
  if (FFrame.size() != Count) FFrame.assign(Count, 0);
  FFrameWidth = Width;
  FFrameHeight = Height;
  return TLentFrame{FFrame.data(), Width};
}

void TWebCanvasWindow::PresentLent() { Show(); }

void TWebCanvasWindow::PresentFrame(const uint32_t* Pixels, int32_t Width, int32_t Height,
                                    int32_t Pitch) {
  if (Pixels == nullptr || Width <= 0 || Height <= 0 || Pitch < Width) return;
  FFrame.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height));
  for (int32_t Row = 0; Row < Height; ++Row)
    std::memcpy(FFrame.data() + static_cast<ptrdiff_t>(Row) * Width,
                Pixels + static_cast<ptrdiff_t>(Row) * Pitch,
                static_cast<size_t>(Width) * sizeof(uint32_t));
  FFrameWidth = Width;
  FFrameHeight = Height;
  Show();
}

void TWebCanvasWindow::PresentDiscard(std::vector<uint32_t>& Frame, int32_t Width,
                                      int32_t Height) {
  if (Width <= 0 || Height <= 0 ||
      Frame.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height))
    return;
  FFrame.resize(Frame.size());
  FFrame.swap(Frame);
  FFrameWidth = Width;
  FFrameHeight = Height;
  Show();
}

bool TWebCanvasWindow::ReadLastFrame(std::vector<uint32_t>& Pixels, int32_t& Width,
                                     int32_t& Height) const {
  if (!FShown) return false;
  Pixels.resize(FFrame.size());
  std::transform(FFrame.begin(), FFrame.end(), Pixels.begin(), ArgbOf);
  Width = FFrameWidth;
  Height = FFrameHeight;
  return true;
}

void TWebCanvasWindow::DisplaySize(int32_t& Width, int32_t& Height) const {
  Width = ScreenWidth();
  Height = ScreenHeight();
}

bool PageHasCanvas() { return PageCanvasCount() != 0; }

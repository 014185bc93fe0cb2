// The page's canvas as a window: each frame becomes canvas pixels with one conversion.
#include "platform/web/WebCanvasWindow.h"

#include <emscripten/emscripten.h>

#include <cstddef>

namespace {

constexpr int32_t CanvasWidth = 640;
constexpr int32_t CanvasHeight = 480;

// X8R8G8B8 in memory is B, G, R, X; the canvas wants R, G, B, A: swap red and blue, set
// alpha. Runs over every pixel of every frame, so it stays a plain loop the compiler can
// vectorise.
inline uint32_t RgbaOf(uint32_t Pixel) {
  return 0xFF000000u | (Pixel & 0x0000FF00u) | ((Pixel >> 16) & 0xFFu) | ((Pixel & 0xFFu) << 16);
}

}  // namespace

// The ImageData is a view of the wasm memory, made again only when the frame moves or the
// memory grows, so putImageData's own copy is the only one.
EM_JS(void, PutCanvasFrame, (const uint32_t* Pixels, int32_t Width, int32_t Height), {
  var canvas = Module['canvas'] || document.getElementById('canvas');
  if (!canvas) return;
  if (canvas.width != Width || canvas.height != Height) {
    canvas.width = Width;
    canvas.height = Height;
    Module['mazeContext'] = null;
  }
  if (!Module['mazeContext']) Module['mazeContext'] = canvas.getContext('2d');
  var image = Module['mazeImage'];
  if (!image || image.data.buffer !== HEAPU8.buffer || Module['mazeImageAt'] !== Pixels ||
      image.width != Width || image.height != Height) {
    image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Pixels, Width * Height * 4),
                          Width, Height);
    Module['mazeImage'] = image;
    Module['mazeImageAt'] = Pixels;
  }
  Module['mazeContext'].putImageData(image, 0, 0);
});

EM_JS(int32_t, ScreenWidth, (), { return screen.width | 0; });
EM_JS(int32_t, ScreenHeight, (), { return screen.height | 0; });
EM_JS(int32_t, PageCanvasCount, (), {
  return (Module['canvas'] || document.getElementById('canvas')) ? 1 : 0;
});

TWebCanvasWindow::TWebCanvasWindow() : FOuter{0, 0, CanvasWidth, CanvasHeight} {}

bool TWebCanvasWindow::MoveOuter(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  if (Width < 0 || Height < 0) return false;
  FOuter = RECT{Left, Top, Left + Width, Top + Height};
  return true;
}

void TWebCanvasWindow::PresentFrame(const uint32_t* Pixels, int32_t Width, int32_t Height,
                                    int32_t Pitch) {
  if (Pixels == nullptr || Width <= 0 || Height <= 0 || Pitch < Width) return;
  FRgba.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height));
  uint32_t* Out = FRgba.data();
  for (int32_t Row = 0; Row < Height; ++Row) {
    const uint32_t* In = Pixels + static_cast<ptrdiff_t>(Row) * Pitch;
    for (int32_t Column = 0; Column < Width; ++Column) *Out++ = RgbaOf(In[Column]);
  }
  FFrameWidth = Width;
  FFrameHeight = Height;
  PutCanvasFrame(FRgba.data(), Width, Height);
}

bool TWebCanvasWindow::ReadLastFrame(std::vector<uint32_t>& Pixels, int32_t& Width,
                                     int32_t& Height) const {
  if (FRgba.empty()) return false;
  Pixels.resize(FRgba.size());
  // RgbaOf swaps red and blue, so it also turns the canvas's order back.
  for (size_t Index = 0; Index < FRgba.size(); ++Index) Pixels[Index] = RgbaOf(FRgba[Index]);
  Width = FFrameWidth;
  Height = FFrameHeight;
  return true;
}

void TWebCanvasWindow::DisplaySize(int32_t& Width, int32_t& Height) const {
  Width = ScreenWidth();
  Height = ScreenHeight();
}

bool PageHasCanvas() { return PageCanvasCount() != 0; }

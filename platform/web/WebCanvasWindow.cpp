// The page's canvas as a window: each frame becomes canvas pixels with one conversion.
#include "platform/web/WebCanvasWindow.h"

#include <emscripten/emscripten.h>

#include <cstddef>

#include "platform/GameFrame.h"

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace {

constexpr int32_t CanvasWidth = GameFrameWidth;
constexpr int32_t CanvasHeight = GameFrameHeight;

// X8R8G8B8 in memory is B, G, R, X; the canvas wants R, G, B, A: swap red and blue, set
// alpha.
inline uint32_t RgbaOf(uint32_t Pixel) {
  return 0xFF000000u | (Pixel & 0x0000FF00u) | ((Pixel >> 16) & 0xFFu) | ((Pixel & 0xFFu) << 16);
}

// Rows per band of the changed-rectangle search.
constexpr int32_t BandRows = 16;

// The part of a frame that differs from the one before, in pixels; empty when nothing does.
struct TChangedRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // right and bottom exclusive

  void AddRow(int32_t Row, int32_t First, int32_t Last) {
    if (Right == 0) {
      *this = {First, Row, Last, Row + 1};
      return;
    }
    Left = First < Left ? First : Left;
    Right = Last > Right ? Last : Right;
    Bottom = Row + 1 > Bottom ? Row + 1 : Bottom;
  }
};

// Converts one row into Out, which holds the last frame's row, and returns the span of
// columns [First, Last) that changed (First == Last when none did).
void ConvertRow(const uint32_t* In, uint32_t* Out, int32_t Width, int32_t& First,
                int32_t& Last) {
  First = Width;
  Last = 0;
  int32_t Column = 0;
#ifdef __wasm_simd128__
  // Four pixels a step: one byte shuffle swaps red and blue, one OR sets alpha.
  const v128_t Alpha = wasm_i32x4_splat(static_cast<int32_t>(0xFF000000u));
  for (; Column + 4 <= Width; Column += 4) {
    const v128_t Pixels = wasm_v128_load(In + Column);
    const v128_t Rgba = wasm_v128_or(
        wasm_i8x16_shuffle(Pixels, Pixels, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15),
        Alpha);
    const v128_t Old = wasm_v128_load(Out + Column);
    if (wasm_v128_any_true(wasm_v128_xor(Rgba, Old))) {
      if (Column < First) First = Column;
      Last = Column + 4;
      wasm_v128_store(Out + Column, Rgba);
    }
  }
#endif
  for (; Column < Width; ++Column) {
    const uint32_t Rgba = RgbaOf(In[Column]);
    if (Rgba != Out[Column]) {
      if (Column < First) First = Column;
      Last = Column + 1;
      Out[Column] = Rgba;
    }
  }
  if (Last == 0) First = 0;
}

}  // namespace

// The ImageData is a view of the wasm memory, made again only when the frame moves or the
// memory grows, so putImageData's own copy is the only one. Only the changed rectangles
// (Count of them at Rects: left, top, width, height) are sent, unless the canvas was just
// sized (which clears it).
EM_JS(void, PutCanvasFrame, (const uint32_t* Pixels, int32_t Width, int32_t Height,
                             const int32_t* Rects, int32_t Count), {
  var canvas = Module['canvas'] || document.getElementById('canvas');
  if (!canvas) return;
  var whole = false;
  if (canvas.width != Width || canvas.height != Height) {
    canvas.width = Width;
    canvas.height = Height;
    Module['mazeContext'] = null;
  }
  if (!Module['mazeContext']) {
    Module['mazeContext'] = canvas.getContext('2d');
    whole = true;
  }
  var image = Module['mazeImage'];
  if (!image || image.data.buffer !== HEAPU8.buffer || Module['mazeImageAt'] !== Pixels ||
      image.width != Width || image.height != Height) {
    image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, Pixels, Width * Height * 4),
                          Width, Height);
    Module['mazeImage'] = image;
    Module['mazeImageAt'] = Pixels;
  }
  var context = Module['mazeContext'];
  if (whole) {
    context.putImageData(image, 0, 0);
    return;
  }
  for (var i = 0, at = Rects >> 2; i < Count; ++i, at += 4)
    context.putImageData(image, 0, 0, HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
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
  const size_t Count = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  if (FRgba.size() != Count || FFrameWidth != Width) {
    // A new size: every pixel differs from the zeros, so the whole frame goes out.
    FRgba.assign(Count, 0);
    FChanged.reserve(static_cast<size_t>((Height + BandRows - 1) / BandRows) * 4);
  }
  // Each band of rows sends the rectangle that changed in it: a figure's step at the top and
  // another's at the bottom do not send the whole frame between them.
  FChanged.clear();
  for (int32_t BandTop = 0; BandTop < Height; BandTop += BandRows) {
    const int32_t BandBottom = Height - BandTop < BandRows ? Height : BandTop + BandRows;
    TChangedRect Band;
    for (int32_t Row = BandTop; Row < BandBottom; ++Row) {
      int32_t First = 0, Last = 0;
      ConvertRow(Pixels + static_cast<ptrdiff_t>(Row) * Pitch,
                 FRgba.data() + static_cast<ptrdiff_t>(Row) * Width, Width, First, Last);
      if (Last > First) Band.AddRow(Row, First, Last);
    }
    if (Band.Right > Band.Left)
      FChanged.insert(FChanged.end(),
                      {Band.Left, Band.Top, Band.Right - Band.Left, Band.Bottom - Band.Top});
  }
  FFrameWidth = Width;
  FFrameHeight = Height;
  PutCanvasFrame(FRgba.data(), Width, Height, FChanged.data(),
                 static_cast<int32_t>(FChanged.size() / 4));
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

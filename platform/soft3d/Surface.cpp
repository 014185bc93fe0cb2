// The back buffer's storage and the rectangle fill behind Clear.
#include "platform/soft3d/Surface.h"

#include <algorithm>
#include <cstddef>

// One clone per store width, chosen when the program loads (measured on a 640x480 clear:
// 28 us with 16-byte stores, 15 us with 32-byte ones; 64-byte ones split more cache lines on
// short unaligned runs and gained nothing).
namespace {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "default")))
#endif
void FillPixelsCloned(uint32_t* Dst, int32_t Count, uint32_t Color) {
  int32_t Index = 0;
  // The fixed inner loop becomes one vector store (or two of half the width).
  for (; Index + 8 <= Count; Index += 8)
    for (int32_t Lane = 0; Lane < 8; ++Lane) Dst[Index + Lane] = Color;
  for (; Index < Count; ++Index) Dst[Index] = Color;
}
}  // namespace

// The clones stay inside this file: clang 14 leaves calls from other files to a cloned
// function unresolved at link time. The forward is one jump.
void FillPixels(uint32_t* Dst, int32_t Count, uint32_t Color) {
  FillPixelsCloned(Dst, Count, Color);
}

// Drawing goes through FTarget and FPitch, which describe either the packed own pixels or lent
// memory, whichever Borrow or UseOwnStorage set last.
TSurface::TSurface(int32_t Width, int32_t Height)
    : FPixels(static_cast<size_t>(Width) * static_cast<size_t>(Height), 0u),
      FTarget(FPixels.data()),
      FWidth(Width),
      FHeight(Height),
      FPitch(Width) {}

void TSurface::Borrow(uint32_t* Pixels, int32_t Pitch) {
  FTarget = Pixels;
  FPitch = Pitch;
  FBorrowed = true;
}

void TSurface::UseOwnStorage() {
  // Asked of the vector afresh: after a trade through Storage, FTarget would still point at the
  // old block.
  FTarget = FPixels.data();
  FPitch = FWidth;
  FBorrowed = false;
}

void TSurface::FillRect(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom,
                        uint32_t Color) {
  // Clipped before the narrowing cast below: Left -5 and Right 10 on a width of 8 give 8 pixels
  // from column 0.
  const int64_t X0 = std::max<int64_t>(Left, 0);
  const int64_t Y0 = std::max<int64_t>(Top, 0);
  const int64_t X1 = std::min<int64_t>(Right, FWidth);
  const int64_t Y1 = std::min<int64_t>(Bottom, FHeight);
  if (X0 >= X1 || Y0 >= Y1) return;
  for (int64_t Row = Y0; Row < Y1; ++Row)
    FillPixels(FTarget + Row * FPitch + X0, static_cast<int32_t>(X1 - X0), Color);
}

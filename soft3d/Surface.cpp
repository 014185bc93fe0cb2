// The back buffer's storage and the rectangle fill behind Clear.
#include "soft3d/Surface.h"

#include <algorithm>
#include <cstddef>

#include "soft3d/PixelRuns.h"

// Keeps a zeroed, tightly packed pixel vector and a target pointer with its pitch, both starting
// on that vector; Borrow and UseOwnStorage switch pointer and pitch together, so FillRect clips
// and writes alike in either memory.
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
  FTarget = FPixels.data();
  FPitch = FWidth;
  FBorrowed = false;
}

void TSurface::FillRect(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom,
                        uint32_t Color) {
  const int64_t X0 = std::max<int64_t>(Left, 0);
  const int64_t Y0 = std::max<int64_t>(Top, 0);
  const int64_t X1 = std::min<int64_t>(Right, FWidth);
  const int64_t Y1 = std::min<int64_t>(Bottom, FHeight);
  // Without this, a Left of 120 on a 100-pixel-wide surface would give a run length of -20.
  if (X0 >= X1 || Y0 >= Y1) return;
  for (int64_t Row = Y0; Row < Y1; ++Row)
    FillPixels(FTarget + Row * FPitch + X0, static_cast<int32_t>(X1 - X0), Color);
}

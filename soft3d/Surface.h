// Pixel storage of the software Direct3D 9: the render target and views of texel memory that
// the drawing stages read and write.
#pragma once

#include <cstdint>
#include <vector>

// X8R8G8B8 and its red-blue mirror, R, G, B, X in memory: the same bits with red and blue
// exchanged. Its own inverse.
constexpr uint32_t SwapRedBlue(uint32_t Pixel) {
  return (Pixel & 0xFF00FF00u) | ((Pixel >> 16) & 0xFFu) | ((Pixel & 0xFFu) << 16);
}

// A writable block of 32-bit pixels; Pitch counts pixels.
struct TSurfaceView {
  uint32_t* Pixels = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Pitch = 0;
};

// A read-only block of A8R8G8B8 texels; Pitch counts texels.
struct TTexelView {
  const uint32_t* Texels = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Pitch = 0;
};

// The back buffer: X8R8G8B8 pixels (or their red-blue mirror, see TSoftDevice), top row first, in storage of its own (rows packed) or in
// memory a window lends it.
class TSurface {
public:
  // Throws std::bad_alloc when the memory cannot be had; the caller checks the size first.
  TSurface(int32_t Width, int32_t Height);

  TSurfaceView View() const { return TSurfaceView{FTarget, FWidth, FHeight, FPitch}; }
  // Draws into Pixels (rows of at least Width, Pitch pixels apart) from now on; the memory
  // stays its owner's. Views taken before are invalid afterwards.
  void Borrow(uint32_t* Pixels, int32_t Pitch);
  // Draws into its own storage again.
  void UseOwnStorage();
  bool IsBorrowed() const { return FBorrowed; }
  // The own storage, for a discarding Present that trades it for other storage of the same
  // size; UseOwnStorage then takes up the new storage. Views taken before are invalid.
  std::vector<uint32_t>& Storage() { return FPixels; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }

  // Fills the part of [Left, Right) x [Top, Bottom) that lies on the surface; an empty or
  // inverted rectangle fills nothing.
  void FillRect(int64_t Left, int64_t Top, int64_t Right, int64_t Bottom, uint32_t Color);

private:
  std::vector<uint32_t> FPixels;
  uint32_t* FTarget;
  int32_t FWidth;
  int32_t FHeight;
  int32_t FPitch;
  bool FBorrowed = false;
};

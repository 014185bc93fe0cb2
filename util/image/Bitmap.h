// An in-memory image in the pixel store it was read with: the bitmap class of the image layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "util/image/ColorTable.h"

// The largest image the layer makes: sizes beyond these are refused before any allocation.
// The one image the system reads is a tile sheet of a few hundred pixels a side. The pixel
// count keeps a decoded sheet, its 32-bit copy and its texture within about 50 MB all told
// (4 bytes a pixel each), however few bytes of the file claim it.
constexpr int32_t MaxImageSide = 4096;
constexpr int64_t MaxImagePixels = int64_t{2048} * 2048;

// True when Width x Height lies within the limits above (both sides at least 1).
bool IsImageSizeAllowed(int64_t Width, int64_t Height);
// "image of W x H pixels too large (...)": the reason a reader gives for a refused size.
std::string TooLargeReason(int64_t Width, int64_t Height);

// Rows are packed as in a Windows DIB: BitCount bits per pixel, each row padded to 4 bytes.
// The store may be bottom-up (as most bitmap files are) or top-down; ScanLine hides which,
// and RowStep gives the signed distance from one image row to the next.
class TBitmap {
public:
  TBitmap() = default;
  // A zero-filled store. BitCount is 1, 4, 8, 16, 24 or 32; sizes within the limits above.
  TBitmap(int32_t Width, int32_t Height, int32_t BitCount, bool BottomUp);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }
  // Bits per pixel of the pixel store.
  int32_t BitCount() const { return FBitCount; }
  bool IsBottomUp() const { return FBottomUp; }

  // Where the colour channels lie in a 16- or 32-bit pixel (read as a little-endian value).
  // For other depths they are zero. A zero alpha mask means the pixels carry no alpha.
  uint32_t RedMask() const { return FRedMask; }
  uint32_t GreenMask() const { return FGreenMask; }
  uint32_t BlueMask() const { return FBlueMask; }
  uint32_t AlphaMask() const { return FAlphaMask; }
  void SetMasks(uint32_t Red, uint32_t Green, uint32_t Blue, uint32_t Alpha);

  // The colour table of a 1-, 4- or 8-bit store; at most 2^BitCount entries.
  std::span<const TPaletteEntry> Palette() const { return FPalette.Entries(); }
  const TColorTable& ColorTable() const { return FPalette; }
  void SetPalette(std::span<const TPaletteEntry> Palette);

  // Address of image row Row, 0 being the top row; 0 <= Row < Height.
  uint8_t* ScanLine(int32_t Row);
  const uint8_t* ScanLine(int32_t Row) const;
  // Bytes from the start of row 0 to the start of row 1: negative for a bottom-up store.
  int32_t RowStep() const { return FBottomUp ? -FStride : FStride; }
  // Bytes per stored row, padding included.
  int32_t Stride() const { return FStride; }

  // Re-stores the image with 32 bits per pixel, bytes blue, green, red, alpha; the row order
  // (bottom-up or top-down) stays. Alpha comes from the alpha mask, else it is 255. A store
  // that is already 32 bits in that layout is left as it is.
  void ConvertTo32Bits();

  // Bytes per row for a width and depth, padded to 4; 64-bit so that callers can check it.
  static int64_t StrideFor(int64_t Width, int32_t BitCount);

private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FBitCount = 0;
  int32_t FStride = 0;
  bool FBottomUp = false;
  uint32_t FRedMask = 0;
  uint32_t FGreenMask = 0;
  uint32_t FBlueMask = 0;
  uint32_t FAlphaMask = 0;
  TColorTable FPalette;
  std::vector<uint8_t> FPixels;
};

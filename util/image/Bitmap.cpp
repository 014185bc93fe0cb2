/*
 * Keeps an image as one block of padded rows and re-stores it at 32 bits per pixel. The
 * constructor fixes the stride and default masks, and ScanLine alone turns an image row into an
 * address, so the conversion need not know the stored order. ConvertTo32Bits reads each pixel
 * through the colour table, directly, or through the masks, depending on the depth, then replaces
 * the whole object with the result. Masks and palette must therefore be set before it is called.
 */
#include "util/image/Bitmap.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

namespace {

bool IsStandard32Layout(const TBitmap& B) {
  return B.RedMask() == 0x00FF0000u && B.GreenMask() == 0x0000FF00u &&
         B.BlueMask() == 0x000000FFu && (B.AlphaMask() == 0 || B.AlphaMask() == 0xFF000000u);
}

// Scales one masked channel to 0..255, rounding to nearest; a mask wider than 8 bits keeps
// its top 8 bits. Masks are contiguous (the reader refuses others).
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  uint32_t Max = 0;  // largest channel value, 0 for an absent channel
  int WideShift = 0;  // for channels wider than 8 bits

  explicit TChannel(uint32_t M) : Mask(M) {
    if (M == 0) return;
    Shift = std::countr_zero(M);
    const int Width = std::popcount(M);
    if (Width > 8) {
      // A 10-bit channel gets WideShift 2, so its largest value 1023 becomes 255.
      WideShift = Width - 8;
      Max = 255;
    } else {
      Max = (1u << Width) - 1;
    }
  }
  uint8_t Extract(uint32_t Pixel) const {
    if (Max == 0) return 0;
    const uint32_t V = ((Pixel & Mask) >> Shift) >> WideShift;
    // Adding half of Max before dividing rounds to nearest: in a 5-bit channel 16 gives (4080 +
    // 15) / 31 = 132, and 31 gives 255.
    return static_cast<uint8_t>((V * 255u + Max / 2) / Max);
  }
};

}  // namespace

bool IsImageSizeAllowed(int64_t Width, int64_t Height) {
  // The sides are checked first, so the product is formed only from small values and cannot
  // overflow.
  return Width >= 1 && Height >= 1 && Width <= MaxImageSide && Height <= MaxImageSide &&
         Width * Height <= MaxImagePixels;
}

std::string TooLargeReason(int64_t Width, int64_t Height) {
  return "image of " + std::to_string(Width) + " x " + std::to_string(Height) +
         " pixels too large (at most " + std::to_string(MaxImageSide) + " a side and " +
         std::to_string(MaxImagePixels) + " pixels in all)";
}

int64_t TBitmap::StrideFor(int64_t Width, int32_t BitCount) {
  // Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, 16 bytes.
  return (Width * BitCount + 31) / 32 * 4;
}

TBitmap::TBitmap(int32_t Width, int32_t Height, int32_t BitCount, bool BottomUp)
    : FWidth(Width), FHeight(Height), FBitCount(BitCount), FBottomUp(BottomUp) {
  assert(Width >= 0 && Height >= 0 && Width <= MaxImageSide && Height <= MaxImageSide);
  assert(int64_t{Width} * Height <= MaxImagePixels);
  assert(BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 16 || BitCount == 24 ||
         BitCount == 32);
  FStride = static_cast<int32_t>(StrideFor(Width, BitCount));
  FPixels.assign(static_cast<size_t>(FStride) * static_cast<size_t>(Height), 0);
  if (BitCount == 16) SetMasks(0x7C00u, 0x03E0u, 0x001Fu, 0);
  if (BitCount == 32) SetMasks(0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0);
}

void TBitmap::SetMasks(uint32_t Red, uint32_t Green, uint32_t Blue, uint32_t Alpha) {
  FRedMask = Red;
  FGreenMask = Green;
  FBlueMask = Blue;
  FAlphaMask = Alpha;
}

void TBitmap::SetPalette(std::span<const TPaletteEntry> Palette) {
  assert(FBitCount <= 8 && Palette.size() <= (size_t{1} << FBitCount));
  FPalette = TColorTable(Palette);
}

uint8_t* TBitmap::ScanLine(int32_t Row) {
  // as_const selects the const overload; without it this would call itself forever. Casting const
  // away is allowed because this object is not const.
  return const_cast<uint8_t*>(std::as_const(*this).ScanLine(Row));
}

const uint8_t* TBitmap::ScanLine(int32_t Row) const {
  assert(Row >= 0 && Row < FHeight);
  // In a bottom-up store of 3 rows, image row 0 is stored row 2.
  const int32_t Stored = FBottomUp ? FHeight - 1 - Row : Row;
  return FPixels.data() + static_cast<size_t>(Stored) * static_cast<size_t>(FStride);
}

void TBitmap::ConvertTo32Bits() {
  if (FBitCount == 32 && IsStandard32Layout(*this)) return;

  TBitmap Out(FWidth, FHeight, 32, FBottomUp);
  const TChannel Red(FRedMask), Green(FGreenMask), Blue(FBlueMask), Alpha(FAlphaMask);
  // Indices past the end of the colour table read as opaque black. Each index below is a
  // byte, so it stays within the table.
  const TArgbTable Colors = FPalette.ToArgb();

  const size_t W = static_cast<size_t>(FWidth);
  for (int32_t Row = 0; Row < FHeight; ++Row) {
    const uint8_t* Src = ScanLine(Row);
    uint8_t* Dst = Out.ScanLine(Row);
    for (size_t X = 0; X < W; ++X) {
      uint32_t Argb = 0;
      switch (FBitCount) {
        case 1:
          // The leftmost pixel sits in the top bit: X = 10 reads byte 1, shifted right by 5.
          Argb = Colors[static_cast<uint8_t>((Src[X / 8] >> (7 - X % 8)) & 1u)];
          break;
        case 4:
          Argb = Colors[static_cast<uint8_t>((Src[X / 2] >> (X % 2 == 0 ? 4 : 0)) & 0x0Fu)];
          break;
        case 8:
          Argb = Colors[Src[X]];
          break;
        case 24:
          Argb = 0xFF000000u | uint32_t{Src[X * 3 + 2]} << 16 | uint32_t{Src[X * 3 + 1]} << 8 |
                 Src[X * 3];
          break;
        default: {  // 16 or 32 bits through the masks, little-endian
          uint32_t P = Src[X * (FBitCount / 8)] | uint32_t{Src[X * (FBitCount / 8) + 1]} << 8;
          if (FBitCount == 32)
            P |= uint32_t{Src[X * 4 + 2]} << 16 | uint32_t{Src[X * 4 + 3]} << 24;
          const uint32_t A = FAlphaMask != 0 ? Alpha.Extract(P) : 255u;
          Argb = A << 24 | uint32_t{Red.Extract(P)} << 16 | uint32_t{Green.Extract(P)} << 8 |
                 Blue.Extract(P);
          break;
        }
      }
      // Written byte by byte, so the stored order does not depend on the host's byte order.
      Dst[X * 4] = static_cast<uint8_t>(Argb);
      Dst[X * 4 + 1] = static_cast<uint8_t>(Argb >> 8);
      Dst[X * 4 + 2] = static_cast<uint8_t>(Argb >> 16);
      Dst[X * 4 + 3] = static_cast<uint8_t>(Argb >> 24);
    }
  }
  // Out starts with a zero alpha mask; setting it only here keeps an image without alpha marked as
  // such, though its fourth bytes are 255.
  if (FAlphaMask != 0) Out.SetMasks(0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u);
  *this = std::move(Out);
}

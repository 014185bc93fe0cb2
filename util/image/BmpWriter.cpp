/*
 * Turns a TBitmap into the bytes of a bitmap file and puts bytes on disk. Packed pixels are first
 * copied into a temporary bottom-up store, which is then encoded as a whole in memory: headers,
 * masks, colour table, rows. The file is opened only after that, so a rejected size or depth
 * leaves an existing file untouched.
 */
#include "util/image/BmpWriter.h"

#include <cstring>
#include <fstream>

#include "util/image/Bitmap.h"
#include "util/image/ImageError.h"

namespace {

// Low byte first whatever the host's byte order: 0x1234 becomes 34 12. Bits above the sixteenth
// are dropped.
void Put16(std::vector<uint8_t>& Out, uint32_t V) {
  Out.push_back(static_cast<uint8_t>(V));
  Out.push_back(static_cast<uint8_t>(V >> 8));
}
void Put32(std::vector<uint8_t>& Out, uint32_t V) {
  Put16(Out, V & 0xFFFFu);
  Put16(Out, V >> 16);
}

// True for the layouts a reader assumes when no masks are stored: 5-5-5 at 16 bits, 8-8-8 at 32. A
// 5-6-5 store has green 0x07E0, so it gets explicit masks. The caller must check the depth first,
// as anything but 16 is compared as 32.
bool HasPlainMasks(const TBitmap& B) {
  if (B.AlphaMask() != 0) return false;
  if (B.BitCount() == 16)
    return B.RedMask() == 0x7C00u && B.GreenMask() == 0x03E0u && B.BlueMask() == 0x001Fu;
  return B.RedMask() == 0x00FF0000u && B.GreenMask() == 0x0000FF00u && B.BlueMask() == 0xFFu;
}

}  // namespace

std::vector<uint8_t> EncodeBitmap(const TBitmap& Bitmap) {
  const bool Masked = (Bitmap.BitCount() == 16 || Bitmap.BitCount() == 32) && !HasPlainMasks(Bitmap);
  const bool V4 = Masked && Bitmap.AlphaMask() != 0;
  const uint32_t HeaderSize = V4 ? 108 : 40;
  // The V4 header holds its masks inside its 108 bytes; only the 40-byte header is followed by 12
  // extra ones.
  const uint32_t MaskBytes = Masked && !V4 ? 12 : 0;
  const uint32_t TableBytes = static_cast<uint32_t>(Bitmap.Palette().size()) * 4;
  // With 8 bits and 256 colours: 14 + 40 + 0 + 1024 = 1078.
  const uint32_t Offset = 14 + HeaderSize + MaskBytes + TableBytes;
  const uint32_t Stride = static_cast<uint32_t>(Bitmap.Stride());
  const uint32_t ImageBytes = Stride * static_cast<uint32_t>(Bitmap.Height());

  std::vector<uint8_t> Out;
  Out.reserve(Offset + ImageBytes);
  Out.push_back('B');
  Out.push_back('M');
  Put32(Out, Offset + ImageBytes);
  Put32(Out, 0);
  Put32(Out, Offset);
  Put32(Out, HeaderSize);
  Put32(Out, static_cast<uint32_t>(Bitmap.Width()));
  // A negative height marks top-down rows; the cast below keeps its two's complement bits.
  const int32_t Height = Bitmap.IsBottomUp() ? Bitmap.Height() : -Bitmap.Height();
  Put32(Out, static_cast<uint32_t>(Height));
  Put16(Out, 1);
  Put16(Out, static_cast<uint32_t>(Bitmap.BitCount()));
  // 3 tells readers to use the stored masks, 0 that the pixels are plain.
  Put32(Out, Masked ? 3 : 0);
  Put32(Out, ImageBytes);
  Put32(Out, 2835);  // 72 dots per inch
  Put32(Out, 2835);
  Put32(Out, static_cast<uint32_t>(Bitmap.Palette().size()));
  Put32(Out, 0);
  if (Masked) {
    Put32(Out, Bitmap.RedMask());
    Put32(Out, Bitmap.GreenMask());
    Put32(Out, Bitmap.BlueMask());
  }
  if (V4) {
    Put32(Out, Bitmap.AlphaMask());
    Put32(Out, 0x73524742u);  // "sRGB" colour space
    // 74 bytes are written by now; the zeros bring the total to 122, where the rows must start.
    Out.resize(14 + HeaderSize, 0);  // endpoints and gamma unused
  }
  for (const TPaletteEntry& E : Bitmap.Palette()) {
    Out.push_back(E.Blue);
    Out.push_back(E.Green);
    Out.push_back(E.Red);
    Out.push_back(0);
  }
  // Stored order: bottom row first for a bottom-up store.
  for (int32_t Stored = 0; Stored < Bitmap.Height(); ++Stored) {
    // A bottom-up store of height 3 is written as rows 2, 1, 0.
    const int32_t Row = Bitmap.IsBottomUp() ? Bitmap.Height() - 1 - Stored : Stored;
    const uint8_t* Line = Bitmap.ScanLine(Row);
    Out.insert(Out.end(), Line, Line + Stride);
  }
  return Out;
}

void WriteFileBytes(const std::string& FileName, std::span<const uint8_t> Bytes) {
  std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
  if (!Out) throw TImageError(FileName, "cannot open the file for writing");
  Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  // Closing flushes the buffer, so a full disk may show only in the check after it.
  Out.close();
  if (!Out) throw TImageError(FileName, "cannot write the file");
}

void WriteBitmapFile(const std::string& FileName, std::span<const uint32_t> Pixels,
                     int32_t Width, int32_t Height, int32_t BitsPerPixel) {
  if (BitsPerPixel != 24 && BitsPerPixel != 32)
    throw TImageError(FileName, "cannot write " + std::to_string(BitsPerPixel) + "-bit bitmaps");
  if (Width <= 0 || Height <= 0 || Width > MaxImageSide || Height > MaxImageSide ||
      int64_t{Width} * Height > MaxImagePixels ||
      static_cast<uint64_t>(Width) * static_cast<uint64_t>(Height) != Pixels.size())
    throw TImageError(FileName, "image dimensions do not match the pixel count");

  TBitmap Bitmap(Width, Height, BitsPerPixel, true);
  const size_t BytesPerPixel = static_cast<size_t>(BitsPerPixel / 8);
  for (int32_t Row = 0; Row < Height; ++Row) {
    uint8_t* Line = Bitmap.ScanLine(Row);
    for (int32_t X = 0; X < Width; ++X) {
      const uint32_t P = Pixels[static_cast<size_t>(Row) * static_cast<size_t>(Width) +
                                static_cast<size_t>(X)];
      uint8_t* Dst = Line + static_cast<size_t>(X) * BytesPerPixel;
      // 0x80FF2010 is stored as 10 20 FF, followed by 80 at 32 bits.
      Dst[0] = static_cast<uint8_t>(P);
      Dst[1] = static_cast<uint8_t>(P >> 8);
      Dst[2] = static_cast<uint8_t>(P >> 16);
      if (BytesPerPixel == 4) Dst[3] = static_cast<uint8_t>(P >> 24);
    }
  }
  WriteFileBytes(FileName, EncodeBitmap(Bitmap));
}

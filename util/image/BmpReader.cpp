/*
 * Turns the bytes of a BMP file into a TBitmap of the same depth and row order, or throws
 * TImageError with the file's name and the reason. DecodeBitmap hands the bytes to a short-lived
 * TBmpDecoder, whose Decode works through signature, header, colour masks, colour table and pixels
 * in that order. The order matters: the header size decides where the masks and the table lie, and
 * Need checks a part's length before it is read. Uncompressed rows are copied as they are and
 * run-length data goes to DecodeRle, so a caller that wants 32-bit pixels converts the result
 * itself.
 */
#include "util/image/BmpReader.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "util/image/BmpRle.h"
#include "util/image/FileBytes.h"
#include "util/image/ImageError.h"

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiJpeg = 4, BiPng = 5;

// Little-endian reads at offsets the caller has checked against the data's size.
uint16_t Read16(std::span<const uint8_t> B, size_t At) {
  return static_cast<uint16_t>(B[At] | B[At + 1] << 8);
}
uint32_t Read32(std::span<const uint8_t> B, size_t At) {
  return uint32_t{B[At]} | uint32_t{B[At + 1]} << 8 | uint32_t{B[At + 2]} << 16 |
         uint32_t{B[At + 3]} << 24;
}

bool IsContiguous(uint32_t Mask) {
  // Shifted down to bit 0, an unbroken run of ones plus 1 is a power of two: 0x07E0 becomes 0x3F,
  // then 0x40. Mask 0x05 becomes 6, which has two bits set, and is refused. Zero is tested first
  // because countr_zero would give 32, too far a shift for 32 bits.
  return Mask == 0 || std::has_single_bit((Mask >> std::countr_zero(Mask)) + 1);
}

// Masks must be contiguous, disjoint and inside the pixel; at least one colour must be there.
bool AreMasksSound(uint32_t R, uint32_t G, uint32_t B, uint32_t A, int32_t BitCount) {
  // Formed in 64 bits because BitCount may be 32, where a 32-bit shift would be undefined. For 16
  // bits the limit is 0xFFFF.
  const uint64_t Limit = (uint64_t{1} << BitCount) - 1;
  for (uint32_t M : {R, G, B, A})
    if (!IsContiguous(M) || M > Limit) return false;
  if ((R & G) || (R & B) || (R & A) || (G & B) || (G & A) || (B & A)) return false;
  return (R | G | B) != 0;
}

// Keeps a view of the bytes and a reference to the name, not copies, so both must outlive the
// decoder.
class TBmpDecoder {
public:
  TBmpDecoder(std::span<const uint8_t> Bytes, const std::string& FileName)
      : FBytes(Bytes), FFileName(FileName) {}

  TBitmap Decode();

private:
  [[noreturn]] void Fail(const std::string& Reason) const { throw TImageError(FFileName, Reason); }
  // End is the offset just past the part, counted from the start of the file. It is 64-bit so that
  // the sum of two 32-bit fields from the file cannot wrap round to a small value and pass.
  void Need(uint64_t End, const char* What) const {
    if (End > FBytes.size()) Fail(std::string("truncated ") + What);
  }

  std::span<const uint8_t> FBytes;
  const std::string& FFileName;
};

TBitmap TBmpDecoder::Decode() {
  // The 4 extra bytes are the header's own size field, read below to learn which kind of header
  // follows.
  Need(FileHeaderSize + 4, "file header");
  if (FBytes[0] != 'B' || FBytes[1] != 'M') Fail("not a Windows bitmap (bad signature)");
  const uint64_t PixelOffset = Read32(FBytes, 10);
  const uint32_t HeaderSize = Read32(FBytes, FileHeaderSize);
  const bool Core = HeaderSize == CoreHeaderSize;
  if (!Core && HeaderSize != InfoHeaderSize && HeaderSize != 52 && HeaderSize != 56 &&
      HeaderSize != 108 && HeaderSize != 124)
    Fail("unsupported bitmap header size " + std::to_string(HeaderSize));
  // Covers the fixed-offset header reads below; the last of them in a 40-byte header ends at byte
  // 50 of 54.
  Need(FileHeaderSize + uint64_t{HeaderSize}, "bitmap header");

  const size_t H0 = FileHeaderSize;
  int64_t Width, Height;
  uint32_t Planes, BitCount, Compression = BiRgb, SizeImage = 0, ColorsUsed = 0;
  // The core header has unsigned 16-bit sizes, so its rows are always bottom-up. It has no fields
  // for compression, data size or colour count, which keep their defaults.
  if (Core) {
    Width = Read16(FBytes, H0 + 4);
    Height = Read16(FBytes, H0 + 6);
    Planes = Read16(FBytes, H0 + 8);
    BitCount = Read16(FBytes, H0 + 10);
  } else {
    Width = static_cast<int32_t>(Read32(FBytes, H0 + 4));
    // The cast to a signed 32-bit value comes before the widening: 0xFFFFFFFF must become -1, a
    // single top-down row, and not 4294967295.
    Height = static_cast<int32_t>(Read32(FBytes, H0 + 8));
    Planes = Read16(FBytes, H0 + 12);
    BitCount = Read16(FBytes, H0 + 14);
    Compression = Read32(FBytes, H0 + 16);
    SizeImage = Read32(FBytes, H0 + 20);
    ColorsUsed = Read32(FBytes, H0 + 32);
  }
  // A negative height marks top-down rows; 64-bit so that the smallest int32 negates safely.
  const bool BottomUp = Height > 0;
  if (Height < 0) Height = -Height;

  if (Width <= 0 || Height == 0)
    Fail("bad header: image size " + std::to_string(Width) + " x " + std::to_string(Height));
  // From here on the sides and the pixel count are bounded, so the stride and size sums below
  // cannot overflow and the casts to int32_t keep their values.
  if (!IsImageSizeAllowed(Width, Height)) Fail(TooLargeReason(Width, Height));
  if (Planes != 1) Fail("bad header: " + std::to_string(Planes) + " colour planes");
  const bool ValidDepth = BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 24 ||
                          (!Core && (BitCount == 16 || BitCount == 32));
  if (!ValidDepth) Fail("unsupported bit depth " + std::to_string(BitCount));

  switch (Compression) {
    case BiRgb:
      break;
    case BiRle8:
    case BiRle4:
      // Each run-length form works with one depth only: 8 bits for BiRle8, 4 for BiRle4.
      if (BitCount != (Compression == BiRle8 ? 8u : 4u))
        Fail("bad header: RLE compression with " + std::to_string(BitCount) + " bits per pixel");
      if (!BottomUp) Fail("bad header: RLE data cannot be top-down");
      break;
    case BiBitfields:
      if (BitCount != 16 && BitCount != 32)
        Fail("bad header: colour masks with " + std::to_string(BitCount) + " bits per pixel");
      break;
    case BiJpeg:
      // Fail never returns, so these cases need no break.
      Fail("unsupported compression (embedded JPEG)");
    case BiPng:
      Fail("unsupported compression (embedded PNG)");
    default:
      Fail("unsupported compression " + std::to_string(Compression));
  }

  // Colour masks: in the V4/V5 header, or in 12 bytes after an information header.
  uint64_t TableStart = H0 + uint64_t{HeaderSize};
  std::array<uint32_t, 4> Masks{};
  if (Compression == BiBitfields) {
    // Offset 54 serves both layouts: larger headers hold the masks there as fields of their own,
    // while after a 40-byte header they follow as 12 separate bytes. In the second case the colour
    // table's start moves from 54 to 66.
    size_t At = H0 + InfoHeaderSize;
    if (HeaderSize == InfoHeaderSize) {
      Need(TableStart + 12, "colour masks");
      TableStart += 12;
    }
    const uint32_t R = Read32(FBytes, At), G = Read32(FBytes, At + 4), B = Read32(FBytes, At + 8);
    // Only headers of 56 bytes or more have a fourth mask. Zero tells the bitmap that its pixels
    // carry no alpha.
    const uint32_t A = HeaderSize >= 56 ? Read32(FBytes, At + 12) : 0;
    if (!AreMasksSound(R, G, B, A, static_cast<int32_t>(BitCount)))
      Fail("bad colour masks");
    Masks = {R, G, B, A};
  }

  std::vector<TPaletteEntry> Palette;
  if (BitCount <= 8) {
    const uint32_t MaxColors = 1u << BitCount;
    // A count of 0 stands for the full table, 16 entries at 4 bits. A larger count than the depth
    // can index is refused, which also keeps to SetPalette's limit.
    const uint32_t Count = ColorsUsed == 0 ? MaxColors : ColorsUsed;
    if (Count > MaxColors)
      Fail("bad header: colour table of " + std::to_string(Count) + " entries for " +
           std::to_string(BitCount) + " bits per pixel");
    const size_t EntrySize = Core ? 3 : 4;
    Need(TableStart + uint64_t{Count} * EntrySize, "colour table");
    // The pixels may not start inside the table. With a 40-byte header and 256 colours the table
    // ends at 54 + 1024 = 1078, so that is the lowest offset accepted.
    if (PixelOffset < TableStart + uint64_t{Count} * EntrySize)
      Fail("bad pixel data offset " + std::to_string(PixelOffset));
    Palette.resize(Count);
    for (uint32_t I = 0; I < Count; ++I) {
      const size_t At = static_cast<size_t>(TableStart) + I * EntrySize;
      // The file stores an entry as blue, green, red, so the bytes are taken in reverse. The
      // fourth byte of the longer entries is ignored.
      Palette[I] = TPaletteEntry{FBytes[At + 2], FBytes[At + 1], FBytes[At], 0};
    }
  } else if (PixelOffset < TableStart) {
    Fail("bad pixel data offset " + std::to_string(PixelOffset));
  }
  // An offset equal to the file size is refused too, so at least one byte of pixel data is there.
  if (PixelOffset >= FBytes.size()) Fail("bad pixel data offset " + std::to_string(PixelOffset));

  const bool Rle = Compression == BiRle8 || Compression == BiRle4;
  const uint64_t Stride = static_cast<uint64_t>(TBitmap::StrideFor(Width, static_cast<int32_t>(BitCount)));
  // Every check on the file's own bytes comes before the store is made, so that a short file
  // claiming a large image costs nothing.
  uint64_t End = FBytes.size();
  // A stated data size limits what the run-length decoder may read. When it is 0, the data is
  // taken to run to the end of the file.
  if (Rle && SizeImage != 0) {
    Need(PixelOffset + SizeImage, "pixel data");
    End = PixelOffset + SizeImage;
  }
  // The last row must be complete, padding included: 3 x 2 pixels at 24 bits need 2 rows of 12
  // bytes, though only 9 bytes of each hold pixels.
  if (!Rle) Need(PixelOffset + Stride * static_cast<uint64_t>(Height), "pixel data");

  TBitmap Bitmap(static_cast<int32_t>(Width), static_cast<int32_t>(Height),
                 static_cast<int32_t>(BitCount), BottomUp);
  // Without masks from the file, the 16- and 32-bit defaults set by the constructor stay in force.
  if (Compression == BiBitfields) Bitmap.SetMasks(Masks[0], Masks[1], Masks[2], Masks[3]);
  if (BitCount <= 8) Bitmap.SetPalette(std::move(Palette));

  if (Rle) {
    DecodeRle(FBytes.subspan(static_cast<size_t>(PixelOffset),
                             static_cast<size_t>(End - PixelOffset)),
              Bitmap, FFileName);
    return Bitmap;
  }

  // The file stores rows in the same order and padding as the bitmap.
  for (int64_t Stored = 0; Stored < Height; ++Stored) {
    // For a bottom-up file the first stored row is image row Height - 1, which ScanLine maps back
    // to the start of the store. Both orders therefore copy straight through.
    const int32_t Row = static_cast<int32_t>(BottomUp ? Height - 1 - Stored : Stored);
    std::memcpy(Bitmap.ScanLine(Row), FBytes.data() + PixelOffset + Stored * Stride, Stride);
  }
  return Bitmap;
}

}  // namespace

TBitmap DecodeBitmap(std::span<const uint8_t> Bytes, const std::string& FileName) {
  // The decoder lasts only for this expression, so the view and the name it refers to stay valid.
  // Empty input ends in the truncated file header error.
  return TBmpDecoder(Bytes, FileName).Decode();
}

TBitmap ReadBitmapFile(const std::string& FileName) {
  // Bytes must live until decoding ends; the returned bitmap has its own copy of the pixels.
  const std::vector<uint8_t> Bytes = ReadFileBytes(FileName);
  return DecodeBitmap(Bytes, FileName);
}

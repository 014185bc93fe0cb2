#include "util/image/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "util/image/BmpRle.h"
#include "util/image/FileSource.h"
#include "util/image/ImageError.h"
#include "util/image/ImageSource.h"

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t V5HeaderSize = 124;
constexpr uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiJpeg = 4, BiPng = 5;
// Every header field lies in the file header, the largest information header, or the 12
// bytes of masks after a 40-byte one: this much is read before anything is decided.
constexpr size_t HeadBytes = FileHeaderSize + V5HeaderSize;
static_assert(FileHeaderSize + InfoHeaderSize + 12 <= HeadBytes);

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

class TBmpDecoder {
public:
  explicit TBmpDecoder(TImageSource& Source) : FSource(Source) {}

  TBitmap Decode();

private:
  [[noreturn]] void Fail(const std::string& Reason) const {
    throw TImageError(FSource.FileName(), Reason);
  }
  void Need(uint64_t End, const char* What) const {
    if (End > FSource.Size()) Fail(std::string("truncated ") + What);
  }

  TImageSource& FSource;
  // The first HeadBytes of the file (fewer when it is shorter); every header read is checked
  // by Need against the file's size, which is then within what this holds.
  std::array<uint8_t, HeadBytes> FHead{};
};

TBitmap TBmpDecoder::Decode() {
  FSource.Read(0, std::span(FHead).first(std::min<uint64_t>(HeadBytes, FSource.Size())));
  const std::span<const uint8_t> Head = FHead;
  Need(FileHeaderSize + 4, "file header");
  if (Head[0] != 'B' || Head[1] != 'M') Fail("not a Windows bitmap (bad signature)");
  const uint64_t PixelOffset = Read32(Head, 10);
  const uint32_t HeaderSize = Read32(Head, FileHeaderSize);
  const bool Core = HeaderSize == CoreHeaderSize;
  if (!Core && HeaderSize != InfoHeaderSize && HeaderSize != 52 && HeaderSize != 56 &&
      HeaderSize != 108 && HeaderSize != V5HeaderSize)
    Fail("unsupported bitmap header size " + std::to_string(HeaderSize));
  Need(FileHeaderSize + uint64_t{HeaderSize}, "bitmap header");

  const size_t H0 = FileHeaderSize;
  int64_t Width, Height;
  uint32_t Planes, BitCount, Compression = BiRgb, SizeImage = 0, ColorsUsed = 0;
  if (Core) {
    Width = Read16(Head, H0 + 4);
    Height = Read16(Head, H0 + 6);
    Planes = Read16(Head, H0 + 8);
    BitCount = Read16(Head, H0 + 10);
  } else {
    Width = static_cast<int32_t>(Read32(Head, H0 + 4));
    Height = static_cast<int32_t>(Read32(Head, H0 + 8));
    Planes = Read16(Head, H0 + 12);
    BitCount = Read16(Head, H0 + 14);
    Compression = Read32(Head, H0 + 16);
    SizeImage = Read32(Head, H0 + 20);
    ColorsUsed = Read32(Head, H0 + 32);
  }
  // A negative height marks top-down rows; 64-bit so that the smallest int32 negates safely.
  const bool BottomUp = Height > 0;
  if (Height < 0) Height = -Height;

  if (Width <= 0 || Height == 0)
    Fail("bad header: image size " + std::to_string(Width) + " x " + std::to_string(Height));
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
      if (BitCount != (Compression == BiRle8 ? 8u : 4u))
        Fail("bad header: RLE compression with " + std::to_string(BitCount) + " bits per pixel");
      if (!BottomUp) Fail("bad header: RLE data cannot be top-down");
      break;
    case BiBitfields:
      if (BitCount != 16 && BitCount != 32)
        Fail("bad header: colour masks with " + std::to_string(BitCount) + " bits per pixel");
      break;
    case BiJpeg:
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
    size_t At = H0 + InfoHeaderSize;
    if (HeaderSize == InfoHeaderSize) {
      Need(TableStart + 12, "colour masks");
      TableStart += 12;
    }
    const uint32_t R = Read32(Head, At), G = Read32(Head, At + 4), B = Read32(Head, At + 8);
    const uint32_t A = HeaderSize >= 56 ? Read32(Head, At + 12) : 0;
    if (!AreMasksSound(R, G, B, A, static_cast<int32_t>(BitCount)))
      Fail("bad colour masks");
    Masks = {R, G, B, A};
  }

  std::vector<TPaletteEntry> Palette;
  if (BitCount <= 8) {
    const uint32_t MaxColors = 1u << BitCount;
    const uint32_t Count = ColorsUsed == 0 ? MaxColors : ColorsUsed;
    if (Count > MaxColors)
      Fail("bad header: colour table of " + std::to_string(Count) + " entries for " +
           std::to_string(BitCount) + " bits per pixel");
    const size_t EntrySize = Core ? 3 : 4;
    Need(TableStart + uint64_t{Count} * EntrySize, "colour table");
    if (PixelOffset < TableStart + uint64_t{Count} * EntrySize)
      Fail("bad pixel data offset " + std::to_string(PixelOffset));
    std::vector<uint8_t> Table(Count * EntrySize);
    FSource.Read(TableStart, Table);
    Palette.resize(Count);
    for (uint32_t I = 0; I < Count; ++I) {
      const size_t At = I * EntrySize;
      Palette[I] = TPaletteEntry{Table[At + 2], Table[At + 1], Table[At], 0};
    }
  } else if (PixelOffset < TableStart) {
    Fail("bad pixel data offset " + std::to_string(PixelOffset));
  }
  if (PixelOffset >= FSource.Size())
    Fail("bad pixel data offset " + std::to_string(PixelOffset));

  const bool Rle = Compression == BiRle8 || Compression == BiRle4;
  const uint64_t Stride = static_cast<uint64_t>(TBitmap::StrideFor(Width, static_cast<int32_t>(BitCount)));
  // Every check on the file's own bytes comes before the store is made, so that a short file
  // claiming a large image costs nothing; and no more of the file is read than the declared
  // image needs, so that a long one costs nothing either.
  uint64_t RleBytes = 0;
  bool RleCut = false;
  if (Rle) {
    const uint64_t Longest = LongestRleData(Width, Height);
    if (SizeImage > Longest) Fail(RleTooLongReason(Width, Height));
    if (SizeImage != 0) {
      Need(PixelOffset + SizeImage, "pixel data");
      RleBytes = SizeImage;
    } else {
      // Without a declared length the data runs to the end of the file, or up to the most
      // the image can need, where the decoder must then have met its end.
      RleBytes = std::min(FSource.Size() - PixelOffset, Longest);
      RleCut = FSource.Size() - PixelOffset > Longest;
    }
  } else {
    Need(PixelOffset + Stride * static_cast<uint64_t>(Height), "pixel data");
  }

  TBitmap Bitmap(static_cast<int32_t>(Width), static_cast<int32_t>(Height),
                 static_cast<int32_t>(BitCount), BottomUp);
  if (Compression == BiBitfields) Bitmap.SetMasks(Masks[0], Masks[1], Masks[2], Masks[3]);
  if (BitCount <= 8) Bitmap.SetPalette(Palette);

  if (Rle) {
    std::vector<uint8_t> Data(static_cast<size_t>(RleBytes));
    FSource.Read(PixelOffset, Data);
    DecodeRle(Data, Bitmap, FSource.FileName(), RleCut);
    return Bitmap;
  }

  // The file stores rows in the same order and padding as the bitmap, each read straight
  // into its place.
  for (int64_t Stored = 0; Stored < Height; ++Stored) {
    const int32_t Row = static_cast<int32_t>(BottomUp ? Height - 1 - Stored : Stored);
    FSource.Read(PixelOffset + static_cast<uint64_t>(Stored) * Stride,
                 std::span(Bitmap.ScanLine(Row), static_cast<size_t>(Stride)));
  }
  return Bitmap;
}

}  // namespace

TBitmap DecodeBitmap(TImageSource& Source) { return TBmpDecoder(Source).Decode(); }

TBitmap DecodeBitmap(std::span<const uint8_t> Bytes, const std::string& FileName) {
  TMemorySource Source(Bytes, FileName);
  return DecodeBitmap(Source);
}

TBitmap ReadBitmapFile(const std::string& FileName) {
  TFileSource Source(FileName);
  return DecodeBitmap(Source);
}

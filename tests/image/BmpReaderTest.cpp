// The bitmap reader: every supported variant decodes to the right pixels, every malformed
// file is refused with the file's name and the reason, and our writer round-trips.
#include "util/image/BmpReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "tests/image/ImageTestSupport.h"
#include "util/image/BmpWriter.h"
#include "util/image/ImageError.h"

namespace {

// One accepted file and what decoding it must give. Make builds the bytes afresh on each call.
// Height is the positive row count even where the file stores a negative one, as in Bgr24TopDown;
// BottomUp carries the direction instead.
struct TVariantCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> Make;
  int32_t Width, Height, BitCount;
  bool BottomUp;
  std::vector<uint32_t> Expected;  // 0xAARRGGBB, top row first
};

// Multiplying by 17 spreads 0..15 evenly over 0..255, so index 2 becomes 0x22 and index 15 becomes
// 0xFF. An expected pixel therefore shows its index in every hex digit of its colour.
std::vector<uint8_t> Grey16Palette() {
  TBytes P;
  for (uint32_t I = 0; I < 16; ++I) P.U8(I * 17).U8(I * 17).U8(I * 17).U8(0);
  return P.Data;
}

// Pure red, pure green, a mid grey and a zero word that pads three 2-byte pixels to an 8-byte row.
// In 0x8410 the fields are 16, 32 and 16; rounding gives 16 * 255 / 31 = 132 and 32 * 255 / 63 =
// 130, hence 0xFF848284.
std::vector<uint8_t> Rgb565Pixels() { return TBytes().U16(0xF800).U16(0x07E0).U16(0x8410).U16(0).Data; }

// The order matters: other tests take entries 0, 3, 4 and 7 by position, so add new cases at the
// end or adjust those indices.
const std::vector<TVariantCase>& VariantCases() {
  static const std::vector<TVariantCase> Cases = {
      {"Bgr24BottomUp",
       [] {
         // Rows are padded to a multiple of four bytes, so 9 bytes of pixels are followed by three
         // zeros. The first stored row is the bottom one, and a pixel's bytes run blue, green,
         // red: 0x30, 0x20, 0x10 reads as 0xFF102030.
         const std::vector<uint8_t> Px = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0x30, 0x20, 0x10, 0, 0, 0,
                                          0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0};
         return MakeBmpFile(InfoHeader(3, 2, 24).Data, Px);
       },
       3, 2, 24, true,
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF102030}},
      {"Bgr24TopDown",
       [] {
         // The same picture with its two rows stored in the opposite order. The negative height in
         // the header is what makes the first stored row the top one, so the expected pixels do
         // not change.
         const std::vector<uint8_t> Px = {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0,
                                          0xFF, 0xFF, 0xFF, 0, 0, 0, 0x30, 0x20, 0x10, 0, 0, 0};
         return MakeBmpFile(InfoHeader(3, -2, 24).Data, Px);
       },
       3, 2, 24, false,
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF102030}},
      // Plain 32 bits keep their fourth byte as it is stored.
      {"Bgrx32",
       [] { return MakeBmpFile(InfoHeader(2, 1, 32).Data, {0x10, 0x20, 0x30, 0, 0xFF, 0xFF, 0xFF, 0x7F}); },
       2, 1, 32, true, {0x00302010, 0x7FFFFFFF}},
      // 5-bit channels scale to 0..255 with rounding: 16 becomes 132.
      {"Rgb555",
       [] { return MakeBmpFile(InfoHeader(2, 2, 16).Data, TBytes().U16(0x001F).U16(0x4210).U16(0x7C00).U16(0x03E0).Data); },
       2, 2, 16, true, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF848484}},
      {"Rgb565Bitfields",
       [] {
         // With a 40-byte header and compression 3 the masks follow the header. They are appended
         // to H so that MakeBmpFile places the pixel offset after them.
         TBytes H = InfoHeader(3, 1, 16, 3);
         H.U32(0xF800).U32(0x07E0).U32(0x001F);
         return MakeBmpFile(H.Data, Rgb565Pixels());
       },
       3, 1, 16, true, {0xFFFF0000, 0xFF00FF00, 0xFF848284}},
      {"Rgb565V5Header",
       [] {
         TBytes H;
         // These fields fill the first 40 bytes. The masks come next but here lie inside the
         // header, whose stated size of 124 must match the length that the resize below pads it
         // to.
         H.U32(124).U32(3).U32(1).U16(1).U16(16).U32(3).U32(0).U32(0).U32(0).U32(0).U32(0);
         H.U32(0xF800).U32(0x07E0).U32(0x001F).U32(0).U32(0x73524742);
         H.Data.resize(124, 0);
         return MakeBmpFile(H.Data, Rgb565Pixels());
       },
       3, 1, 16, true, {0xFFFF0000, 0xFF00FF00, 0xFF848284}},
      {"Abgr32V4Header",
       [] {
         TBytes H;
         H.U32(108).U32(1).U32(1).U16(1).U16(32).U32(3).U32(0).U32(0).U32(0).U32(0).U32(0);
         // Red sits in the lowest byte here, the reverse of the usual order, so bytes 0x11, 0x22,
         // 0x33 become red, green, blue. The fourth mask makes 0x80 the alpha, giving 0x80112233.
         H.U32(0x000000FF).U32(0x0000FF00).U32(0x00FF0000).U32(0xFF000000).U32(0x73524742);
         H.Data.resize(108, 0);
         return MakeBmpFile(H.Data, {0x11, 0x22, 0x33, 0x80});
       },
       1, 1, 32, true, {0x80112233}},
      // An index past the colour table reads as opaque black.
      {"Palette8",
       [] {
         // Just three entries, as the header's colour count says. Little-endian storage puts blue
         // first, so 0x00FF0000 is red at index 0 and 0x000000FF is blue at index 2.
         TBytes H = InfoHeader(4, 1, 8, 0, 3);
         H.U32(0x00FF0000).U32(0x0000FF00).U32(0x000000FF);
         return MakeBmpFile(H.Data, {2, 1, 0, 7});
       },
       4, 1, 8, true, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF000000}},
      {"Palette4",
       [] {
         // The colour count stays 0, which stands for the full 16 entries. The high half of a byte
         // is the left pixel: 0x23, 0x40 gives 2, 3, 4 for the bottom row, and the last half byte
         // is unused.
         TBytes H = InfoHeader(3, 2, 4);
         H.Raw(Grey16Palette());
         return MakeBmpFile(H.Data, {0x23, 0x40, 0, 0, 0x1F, 0x80, 0, 0});
       },
       3, 2, 4, true, {0xFF111111, 0xFFFFFFFF, 0xFF888888, 0xFF222222, 0xFF333333, 0xFF444444}},
      {"Palette1",
       [] {
         // The highest bit is the leftmost pixel: 0xA0 gives 1, 0, 1 and five zeros, then 0xC0
         // gives 1, 1. The remaining bits and the two zero bytes are padding.
         TBytes H = InfoHeader(10, 1, 1);
         H.U32(0).U32(0xFFFFFF);
         return MakeBmpFile(H.Data, {0xA0, 0xC0, 0, 0});
       },
       10, 1, 1, true,
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
        0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}},
      {"Core24",
       [] { return MakeBmpFile(TBytes().U32(12).U16(1).U16(1).U16(1).U16(24).Data, {0x30, 0x20, 0x10, 0}); },
       1, 1, 24, true, {0xFF102030}},
      // The core header's colour table has three bytes per entry.
      {"Core4",
       [] {
         TBytes H;
         H.U32(12).U16(2).U16(1).U16(1).U16(4);
         // All 16 entries are needed because this header has no field for a colour count. Entry 1
         // holds blue 1, green 2, red 3, which reads as 0xFF030201.
         for (uint32_t I = 0; I < 16; ++I) H.U8(I).U8(2 * I).U8(3 * I);
         return MakeBmpFile(H.Data, {0x12, 0, 0, 0});
       },
       2, 1, 4, true, {0xFF030201, 0xFF060402}},
      // Bottom line: absolute G B G, a run of one R. Top line: a move right by one, two B.
      {"Rle8",
       [] {
         TBytes H = InfoHeader(4, 2, 8, 1, 4);
         H.U32(0).U32(0xFF0000).U32(0x00FF00).U32(0x0000FF);
         // The zero after 2, 3, 2 pads the absolute block to an even length and is not a pixel.
         // Pixels that no command writes, here the first and last of the top line, keep index 0,
         // which is black in this table.
         return MakeBmpFile(H.Data, {0, 3, 2, 3, 2, 0, 1, 1, 0, 0, 0, 2, 1, 0, 2, 3, 0, 1});
       },
       4, 2, 8, true,
       {0xFF000000, 0xFF0000FF, 0xFF0000FF, 0xFF000000, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00,
        0xFFFF0000}},
      {"Rle4",
       [] {
         TBytes H = InfoHeader(8, 1, 4, 2);
         H.Raw(Grey16Palette());
         // A run repeats its two half bytes in turn, so 3, 0x12 gives 1, 2, 1. The absolute block
         // has five pixels in three bytes, 3 to 7, plus a zero byte to reach an even length.
         return MakeBmpFile(H.Data, {3, 0x12, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1});
       },
       8, 1, 4, true,
       {0xFF111111, 0xFF222222, 0xFF111111, 0xFF333333, 0xFF444444, 0xFF555555, 0xFF666666,
        0xFF777777}},
  };
  return Cases;
}

class BmpVariant : public testing::TestWithParam<TVariantCase> {};

TEST_P(BmpVariant, DecodesToTheRightPixels) {
  const TVariantCase& C = GetParam();
  const TBitmap B = DecodeBitmap(C.Make(), "case.bmp");
  EXPECT_EQ(B.Width(), C.Width);
  EXPECT_EQ(B.Height(), C.Height);
  EXPECT_EQ(B.BitCount(), C.BitCount);
  EXPECT_EQ(B.IsBottomUp(), C.BottomUp);
  // Row 0 is the top line in either layout. In a bottom-up store it lies last in memory, so
  // stepping to the next row down means going back by one stride.
  EXPECT_EQ(B.RowStep(), C.BottomUp ? -B.Stride() : B.Stride());
  // A one-row image has no second scan line to measure against.
  if (B.Height() > 1) {
    EXPECT_EQ(B.ScanLine(1) - B.ScanLine(0), B.RowStep());
  }
  // PixelsOf converts its own copy to 32 bits, so B keeps the stored layout checked above.
  EXPECT_EQ(PixelsOf(B), C.Expected);
}

// The case names become part of the test names, so they must be unique within the suite and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Variants, BmpVariant, testing::ValuesIn(VariantCases()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(BmpReader, ConversionTo32BitsKeepsTheRowOrder) {
  // Entry 0 is the 24-bit bottom-up file, so the depth has to change while the direction must not.
  TBitmap B = DecodeBitmap(VariantCases()[0].Make(), "case.bmp");
  B.ConvertTo32Bits();
  EXPECT_EQ(B.BitCount(), 32);
  EXPECT_TRUE(B.IsBottomUp());
  EXPECT_EQ(B.RowStep(), -B.Stride());
}

TEST(BmpReader, KeepsTheStoredDescription) {
  // Entry 7 is Palette8. Its table must stay at the three stored entries and not be filled up to
  // 256.
  const TBitmap Pal = DecodeBitmap(VariantCases()[7].Make(), "case.bmp");
  ASSERT_EQ(Pal.Palette().size(), 3u);
  EXPECT_EQ(Pal.Palette()[0].Red, 0xFF);
  EXPECT_EQ(Pal.Palette()[2].Blue, 0xFF);
  // Entry 4 brings its own masks, which must be reported as stored.
  const TBitmap Masked = DecodeBitmap(VariantCases()[4].Make(), "case.bmp");
  EXPECT_EQ(Masked.RedMask(), 0xF800u);
  EXPECT_EQ(Masked.GreenMask(), 0x07E0u);
  // Entry 3 stores no masks, so 0x7C00 is the reader's own default for plain 16-bit files.
  const TBitmap Plain16 = DecodeBitmap(VariantCases()[3].Make(), "case.bmp");
  EXPECT_EQ(Plain16.RedMask(), 0x7C00u);
}

// One file to refuse. Reason needs to be only a part of the message, but it should be specific
// enough to tell this refusal from the others.
struct TBadCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> Make;
  const char* Reason;
};

// The base for most damaged files: a 14-byte file header, a 40-byte information header and 24
// pixel bytes, 78 in all.
std::vector<uint8_t> Valid24() { return VariantCases()[0].Make(); }

// Works on its own copy and writes V low byte first without growing the vector, so At + Size must
// lie within Bytes. Offsets used below: 10 pixel offset, 14 header size, 18 width, 22 height, 26
// planes, 28 bit depth, 30 compression, 34 image size. Planes and depth are two bytes wide and
// need Size 2, or the neighbouring field is overwritten.
std::vector<uint8_t> Patched(std::vector<uint8_t> Bytes, size_t At, uint32_t V, int Size = 4) {
  for (int I = 0; I < Size; ++I) Bytes[At + I] = static_cast<uint8_t>(V >> (8 * I));
  return Bytes;
}

// The header states ColorsUsed as given, but at most 256 entries are written, so 300 yields an
// impossible count over a full table. With four entries the table ends at 14 + 40 + 16 = 70, and
// an Offset of 62 falls inside it.
std::vector<uint8_t> Pal8(uint32_t ColorsUsed, uint32_t Offset = 0) {
  TBytes H = InfoHeader(2, 1, 8, 0, ColorsUsed);
  for (uint32_t I = 0; I < std::min(ColorsUsed, 256u); ++I) H.U32(I);
  return MakeBmpFile(H.Data, {0, 1, 0, 0}, Offset);
}

// Four pixels wide with two colours; Data is the raw command stream. The pair 0, 1 ends the image
// and is valid alone. {5, 1, 0, 1} runs one pixel past the row, {2, 1, 0, 3, ...} gets there with
// 2 + 3 pixels, and {0, 2, 1, 3} moves up three lines in an image of two.
std::vector<uint8_t> Rle8(std::vector<uint8_t> Data, int32_t Height = 2) {
  TBytes H = InfoHeader(4, Height, 8, 1, 2);
  H.U32(0).U32(0xFFFFFF);
  return MakeBmpFile(H.Data, Data);
}

// One 16-bit pixel plus row padding, with the masks in the 12 bytes after the header. The bad sets
// differ in kind: 0xF800 and 0x0FE0 share bit 0x0800, 0x5000 has a gap between its two bits, and
// 0xF8000 reaches above bit 15.
std::vector<uint8_t> Masked16(uint32_t R, uint32_t G, uint32_t B) {
  TBytes H = InfoHeader(1, 1, 16, 3);
  H.U32(R).U32(G).U32(B);
  return MakeBmpFile(H.Data, {0, 0, 0, 0});
}

// Cases with a size test both limits apart: 4097 x 1 has few pixels but too long a side, while
// 2048 x 2049 has allowed sides but 2048 pixels more than the 4194304 accepted. INT32_MIN is there
// because its positive value does not fit in 32 bits, so a plain negation of the height would
// overflow. Truncated cases cut inside a part: 14 + 40 + 6 ends midway through the second mask.
const std::vector<TBadCase>& BadCases() {
  static const std::vector<TBadCase> Cases = {
      {"Empty", [] { return std::vector<uint8_t>{}; }, "truncated file header"},
      {"OnlySignature", [] { return std::vector<uint8_t>{'B', 'M', 0, 0}; }, "truncated file header"},
      {"BadSignature", [] { return Patched(Valid24(), 0, 'P' | 'K' << 8, 2); }, "bad signature"},
      {"TruncatedInfoHeader", [] { auto B = Valid24(); B.resize(30); return B; }, "truncated bitmap header"},
      {"UnknownHeaderSize", [] { return Patched(Valid24(), 14, 20); }, "unsupported bitmap header size 20"},
      {"ZeroWidth", [] { return Patched(Valid24(), 18, 0); }, "bad header"},
      {"NegativeWidth", [] { return Patched(Valid24(), 18, static_cast<uint32_t>(-5)); }, "bad header"},
      {"ZeroHeight", [] { return Patched(Valid24(), 22, 0); }, "bad header"},
      {"WideBeyondLimit", [] { return Patched(Valid24(), 18, 20000); }, "too large"},
      {"TooManyPixels", [] { return Patched(Patched(Valid24(), 18, 10000), 22, 10000); }, "too large"},
      {"SmallestHeight", [] { return Patched(Valid24(), 22, static_cast<uint32_t>(INT32_MIN)); }, "too large"},
      {"SideBeyondLimit", [] { return Patched(Patched(Valid24(), 18, 4097), 22, 1); }, "4097 x 1 pixels too large"},
      {"PixelsBeyondLimit", [] { return Patched(Patched(Valid24(), 18, 2048), 22, 2049); }, "2048 x 2049 pixels too large"},
      {"Rle8HeaderBeyondLimit", [] { return Patched(Patched(Rle8({0, 1}), 18, 8192), 22, 8192); }, "8192 x 8192 pixels too large"},
      // Refused on the file's length, before a 16 MB store is made for it.
      {"LargeUncompressedInFewBytes", [] { return Patched(Patched(Valid24(), 18, 2048), 22, 2048); }, "truncated pixel data"},
      {"TwoPlanes", [] { return Patched(Valid24(), 26, 2, 2); }, "2 colour planes"},
      {"OddBitDepth", [] { return Patched(Valid24(), 28, 7, 2); }, "unsupported bit depth 7"},
      {"EmbeddedJpeg", [] { return Patched(Valid24(), 30, 4); }, "embedded JPEG"},
      {"UnknownCompression", [] { return Patched(Valid24(), 30, 9); }, "unsupported compression 9"},
      {"Rle8With24Bits", [] { return Patched(Valid24(), 30, 1); }, "bad header: RLE"},
      {"RleTopDown", [] { return Patched(Rle8({0, 1}), 22, static_cast<uint32_t>(-2)); }, "top-down"},
      {"MasksWith24Bits", [] { return Patched(Valid24(), 30, 3); }, "bad header: colour masks"},
      {"OverlappingMasks", [] { return Masked16(0xF800, 0x0FE0, 0x001F); }, "bad colour masks"},
      {"ScatteredMask", [] { return Masked16(0x5000, 0x07E0, 0x001F); }, "bad colour masks"},
      {"MaskBeyondPixel", [] { return Masked16(0xF8000, 0x07E0, 0x001F); }, "bad colour masks"},
      {"TruncatedMasks", [] { auto B = Masked16(0xF800, 0x7E0, 0x1F); B.resize(14 + 40 + 6); return B; }, "truncated colour masks"},
      {"OversizedColourTable", [] { return Pal8(300); }, "colour table of 300 entries"},
      {"TruncatedColourTable", [] { auto B = Pal8(200); B.resize(14 + 40 + 100); return B; }, "truncated colour table"},
      {"OffsetInsideColourTable", [] { return Pal8(4, 14 + 40 + 8); }, "bad pixel data offset"},
      {"OffsetBeyondFile", [] { return Patched(Valid24(), 10, 5000); }, "bad pixel data offset"},
      {"OffsetInsideHeader", [] { return Patched(Valid24(), 10, 20); }, "bad pixel data offset"},
      {"TruncatedPixels", [] { auto B = Valid24(); B.resize(B.size() - 12); return B; }, "truncated pixel data"},
      {"RleRunPastRow", [] { return Rle8({5, 1, 0, 1}); }, "corrupt RLE"},
      {"RleAbsolutePastRow", [] { return Rle8({2, 1, 0, 3, 1, 1, 1, 0}); }, "corrupt RLE"},
      {"RleMovePastImage", [] { return Rle8({0, 2, 1, 3}); }, "corrupt RLE"},
      {"RleLinesPastImage", [] { return Rle8({0, 0, 0, 0, 1, 1}); }, "corrupt RLE"},
      {"RleTruncatedCommand", [] { return Rle8({2, 1, 0}); }, "truncated RLE"},
      {"RleTruncatedAbsolute", [] { return Rle8({0, 4, 1, 1}); }, "truncated RLE"},
      // Within the most a 4 x 2 image can need (62 bytes), beyond the file.
      {"RleSizeBeyondFile", [] { return Patched(Rle8({0, 1}), 34, 60); }, "truncated pixel data"},
  };
  return Cases;
}

class BmpMalformed : public testing::TestWithParam<TBadCase> {};

TEST_P(BmpMalformed, IsRefusedWithTheFileAndTheReason) {
  const TBadCase& C = GetParam();
  try {
    DecodeBitmap(C.Make(), "dir/bad.bmp");
    // Reached only if decoding succeeds. FAIL records the failure and returns, so the handler
    // below does not run.
    FAIL() << "no error";
  } catch (const TImageError& E) {
    const std::string Message = E.what();
    // Searching backwards from position 0 can match only at the start, so this demands the name as
    // a prefix.
    EXPECT_EQ(Message.rfind("dir/bad.bmp: ", 0), 0u) << Message;
    EXPECT_NE(Message.find(C.Reason), std::string::npos) << Message;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BmpMalformed, testing::ValuesIn(BadCases()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The limits are on the image, not the file: a few bytes of RLE may rightly describe the
// largest accepted sheet, whose pixels they leave at index 0.
TEST(BmpReader, TheLargestAcceptedSizesDecode) {
  // The accepted side of the limits that BadCases crosses: 4096 x 1024 and 2048 x 2048 both hold
  // exactly 4194304 pixels, and 4096 is the longest side in either direction.
  for (const auto& [Width, Height] : {std::pair{4096, 1024}, std::pair{2048, 2048},
                                      std::pair{1, 4096}}) {
    SCOPED_TRACE(testing::Message() << Width << " x " << Height);
    const TBitmap B = DecodeBitmap(
        Patched(Patched(Rle8({0, 1}), 18, static_cast<uint32_t>(Width)), 22,
                static_cast<uint32_t>(Height)),
        "big.bmp");
    EXPECT_EQ(B.Width(), Width);
    EXPECT_EQ(B.Height(), Height);
    // One byte per pixel, so this is the last pixel of the bottom row. The stream ends at once,
    // which leaves it at 0.
    EXPECT_EQ(B.ScanLine(Height - 1)[Width - 1], 0);
  }
}

TEST(BmpReader, UnreadableFileNamesTheFile) {
  // A fresh directory guarantees that the file does not exist.
  TTempDir Dir;
  try {
    ReadBitmapFile(Dir.File("absent.bmp"));
    FAIL() << "no error";
  } catch (const TImageError& E) {
    EXPECT_NE(std::string(E.what()).find("absent.bmp: cannot open"), std::string::npos);
  }
}

// Every store layout the writer can produce reads back byte for byte.
TEST(BmpWriter, EncodedStoresReadBackUnchanged) {
  struct TLayout {
    int32_t BitCount;
    bool BottomUp;
    uint32_t R, G, B, A;
  };
  // The masks are used only at 16 and 32 bits; the other rows leave them at zero. 0x7C00 and
  // 0xF800 tell the two 16-bit formats apart, and the last row has swapped channels with an alpha
  // mask.
  const TLayout Layouts[] = {{1, true, 0, 0, 0, 0},      {4, false, 0, 0, 0, 0},
                             {8, true, 0, 0, 0, 0},      {16, true, 0x7C00, 0x3E0, 0x1F, 0},
                             {16, false, 0xF800, 0x7E0, 0x1F, 0},
                             {24, true, 0, 0, 0, 0},     {32, false, 0xFF0000, 0xFF00, 0xFF, 0},
                             {32, true, 0xFF, 0xFF00, 0xFF0000, 0xFF000000}};
  for (const TLayout& L : Layouts) {
    SCOPED_TRACE(testing::Message() << L.BitCount << " bits, masks " << L.R);
    // Five pixels leave padding at the end of a row at 1, 4, 8, 16 and 24 bits; at 24 bits it is
    // 15 bytes in a stride of 16.
    TBitmap Original(5, 3, L.BitCount, L.BottomUp);
    if (L.BitCount == 16 || L.BitCount == 32) Original.SetMasks(L.R, L.G, L.B, L.A);
    if (L.BitCount <= 8) {
      // A full table for the depth: 2, 16 or 256 entries. The three computed values each differ
      // from index to index, even where I * 3 wraps, as 100 * 3 = 300 becomes 44.
      std::vector<TPaletteEntry> Palette(size_t{1} << L.BitCount);
      for (size_t I = 0; I < Palette.size(); ++I)
        Palette[I] = {static_cast<uint8_t>(I), static_cast<uint8_t>(I * 3), static_cast<uint8_t>(255 - I), 0};
      Original.SetPalette(Palette);
    }
    // Fills the whole stride, padding included, with values that depend on row and column: rows
    // start at 0, 71 and 142. A swapped or shifted row would therefore show.
    for (int32_t Row = 0; Row < 3; ++Row)
      for (int32_t I = 0; I < Original.Stride(); ++I)
        Original.ScanLine(Row)[I] = static_cast<uint8_t>(Row * 71 + I * 13);
    const TBitmap Copy = DecodeBitmap(EncodeBitmap(Original), "copy.bmp");
    EXPECT_EQ(Copy.BitCount(), L.BitCount);
    EXPECT_EQ(Copy.IsBottomUp(), L.BottomUp);
    EXPECT_EQ(Copy.RedMask(), Original.RedMask());
    EXPECT_EQ(Copy.AlphaMask(), Original.AlphaMask());
    // An assertion that stops the test, because the loop below indexes both palettes by the size
    // of one.
    ASSERT_EQ(Copy.Palette().size(), Original.Palette().size());
    for (size_t I = 0; I < Copy.Palette().size(); ++I)
      EXPECT_EQ(Copy.Palette()[I].Blue, Original.Palette()[I].Blue);
    for (int32_t Row = 0; Row < 3; ++Row)
      EXPECT_TRUE(std::equal(Copy.ScanLine(Row), Copy.ScanLine(Row) + Copy.Stride(), Original.ScanLine(Row)));
  }
}

TEST(BmpWriter, WritesPixelsAs24And32Bits) {
  TTempDir Dir;
  // Several alphas differ from 0xFF, so the two depths must give different results.
  const std::vector<uint32_t> Pixels = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0xFF123456, 0xFFFFFFFF, 0x7F000000};
  for (int32_t Bits : {24, 32}) {
    SCOPED_TRACE(Bits);
    const std::string Name = Dir.File("out.bmp");
    WriteBitmapFile(Name, Pixels, 3, 2, Bits);
    const TBitmap B = ReadBitmapFile(Name);
    EXPECT_EQ(B.BitCount(), Bits);
    std::vector<uint32_t> Expected = Pixels;
    // 24 bits have no room for alpha, so the pixels come back opaque: 0x000000FF reads as
    // 0xFF0000FF.
    if (Bits == 24)
      for (uint32_t& P : Expected) P |= 0xFF000000u;
    EXPECT_EQ(PixelsOf(B), Expected);
  }
}

TEST(BmpWriter, RefusesWhatItCannotWrite) {
  // Six pixels fit 3 x 2, so the first call can fail only on its missing directory and the last
  // only on the depth of 16. The second asks for 4 x 2 = 8 pixels.
  const std::vector<uint32_t> Pixels(6);
  EXPECT_THROW(WriteBitmapFile("/nonexistent-dir/x.bmp", Pixels, 3, 2, 24), TImageError);
  EXPECT_THROW(WriteBitmapFile("x.bmp", Pixels, 4, 2, 24), TImageError);
  EXPECT_THROW(WriteBitmapFile("x.bmp", Pixels, 3, 2, 16), TImageError);
}

}  // namespace

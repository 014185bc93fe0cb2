// The bitmap reader's counts and sizes, each at its limit (accepted) and one past it
// (refused with the reason): colour-table entries, width, height and pixel count, the
// lengths of the table and the pixel data, RLE runs and moves, and the RLE data's length.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/image/ImageTestSupport.h"
#include "util/image/Bitmap.h"
#include "util/image/BmpReader.h"
#include "util/image/ImageError.h"

namespace {

struct TLimitCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> Make;
  // Accepted: the size, and the pixels when listed (0xAARRGGBB, top row first).
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Expected;
  // Refused: a part of the reason.
  const char* Reason = nullptr;
};

TLimitCase Accepted(const char* Name, std::function<std::vector<uint8_t>()> Make, int32_t Width,
                    int32_t Height, std::vector<uint32_t> Expected = {}) {
  return {Name, std::move(Make), Width, Height, std::move(Expected), nullptr};
}
TLimitCase Refused(const char* Name, std::function<std::vector<uint8_t>()> Make,
                   const char* Reason) {
  return {Name, std::move(Make), 0, 0, {}, Reason};
}

uint32_t ColorOf(uint32_t Index) { return Index << 16 | (255 - Index) << 8 | Index / 2; }

// A 4 x 1 image of BitCount bits with a colour table of Count entries (the header says
// ColorsUsed), entry I being ColorOf(I); Pixels is the row as stored.
std::vector<uint8_t> Paletted(uint32_t BitCount, uint32_t Count, uint32_t ColorsUsed,
                              std::vector<uint8_t> Pixels) {
  TBytes H = InfoHeader(4, 1, BitCount, 0, ColorsUsed);
  for (uint32_t I = 0; I < Count; ++I) H.U32(ColorOf(I));
  return MakeBmpFile(H.Data, Pixels);
}

std::vector<uint32_t> Opaque(std::initializer_list<uint32_t> Indices) {
  std::vector<uint32_t> Out;
  for (uint32_t I : Indices) Out.push_back(0xFF000000u | ColorOf(I));
  return Out;
}

// An uncompressed 8-bit image whose every stored byte is 1 (entry 1: white) but the first
// (entry 0: black), with a two-entry table. Height below 0 is top-down.
std::vector<uint8_t> Indexed(int32_t Width, int32_t Height) {
  TBytes H = InfoHeader(Width, Height, 8, 0, 2);
  H.U32(0).U32(0xFFFFFF);
  const int64_t Rows = Height < 0 ? -int64_t{Height} : Height;
  std::vector<uint8_t> Pixels(static_cast<size_t>(TBitmap::StrideFor(Width, 8) * Rows), 1);
  Pixels[0] = 0;
  return MakeBmpFile(H.Data, Pixels);
}

// A core (12-byte) header: 16-bit sizes, 3-byte table entries.
std::vector<uint8_t> Core8(uint32_t Width, uint32_t Height) {
  TBytes H;
  H.U32(12).U16(Width).U16(Height).U16(1).U16(8);
  for (uint32_t I = 0; I < 256; ++I) H.U8(ColorOf(I)).U8(ColorOf(I) >> 8).U8(ColorOf(I) >> 16);
  std::vector<uint8_t> Pixels(static_cast<size_t>(TBitmap::StrideFor(Width, 8)) * Height, 255);
  return MakeBmpFile(H.Data, Pixels);
}

// A 4 x 2 RLE8 image with a two-entry table; SizeImage is the header's data length.
std::vector<uint8_t> Rle8(std::vector<uint8_t> Data, uint32_t SizeImage = 0) {
  TBytes H = InfoHeader(4, 2, 8, 1, 2, SizeImage);
  H.U32(0).U32(0xFFFFFF);
  return MakeBmpFile(H.Data, Data);
}

// RLE8 data of exactly Length bytes (even, at least 6): a run of one white pixel, an end of
// line where the length needs 2 bytes more, moves by nothing, the end mark.
std::vector<uint8_t> RleOfLength(size_t Length) {
  std::vector<uint8_t> Data = {1, 1};
  if (Length % 4 == 2) Data.insert(Data.end(), {0, 0});
  while (Data.size() + 2 < Length) Data.insert(Data.end(), {0, 2, 0, 0});
  Data.insert(Data.end(), {0, 1});
  EXPECT_EQ(Data.size(), Length);
  return Data;
}

// The most RLE data a 4 x 2 image can need: 4 bytes for each of (4 + 1) x (2 + 1) steps on,
// 2 for the end mark.
constexpr size_t LongestFor4x2 = 4 * 5 * 3 + 2;
constexpr uint32_t W = 0xFFFFFFFFu, K = 0xFF000000u;  // white, black

std::vector<uint8_t> Cut(std::vector<uint8_t> Bytes, size_t Less) {
  Bytes.resize(Bytes.size() - Less);
  return Bytes;
}

const std::vector<TLimitCase>& LimitCases() {
  static const std::vector<TLimitCase> Cases = {
      // Colour tables: 2^bits entries, given or implied, and one more.
      Accepted("Pal8With256Entries", [] { return Paletted(8, 256, 256, {255, 0, 128, 254}); },
               4, 1, Opaque({255, 0, 128, 254})),
      Accepted("Pal8With256EntriesImplied", [] { return Paletted(8, 256, 0, {254, 255, 1, 0}); },
               4, 1, Opaque({254, 255, 1, 0})),
      Refused("Pal8With257Entries", [] { return Paletted(8, 257, 257, {255, 0, 0, 0}); },
              "colour table of 257 entries for 8 bits"),
      Accepted("Pal4With16Entries", [] { return Paletted(4, 16, 16, {0xF0, 0x1E, 0, 0}); }, 4, 1,
               Opaque({15, 0, 1, 14})),
      Refused("Pal4With17Entries", [] { return Paletted(4, 17, 17, {0xF0, 0, 0, 0}); },
              "colour table of 17 entries for 4 bits"),
      Accepted("Pal1With2Entries", [] { return Paletted(1, 2, 2, {0xA0, 0, 0, 0}); }, 4, 1,
               Opaque({1, 0, 1, 0})),
      Refused("Pal1With3Entries", [] { return Paletted(1, 3, 3, {0, 0, 0, 0}); },
              "colour table of 3 entries for 1 bits"),
      Accepted("CoreWith256Entries", [] { return Core8(4, 1); }, 4, 1, Opaque({255, 255, 255, 255})),
      // Sizes: the widest, the tallest (either row order), the most pixels in each shape.
      Accepted("Widest", [] { return Indexed(MaxImageSide, 1); }, MaxImageSide, 1),
      Refused("OneWider", [] { return Indexed(MaxImageSide + 1, 1); }, "4097 x 1 pixels too large"),
      Accepted("Tallest", [] { return Indexed(1, MaxImageSide); }, 1, MaxImageSide),
      Refused("OneTaller", [] { return Indexed(1, MaxImageSide + 1); }, "1 x 4097 pixels too large"),
      Accepted("TallestTopDown", [] { return Indexed(1, -MaxImageSide); }, 1, MaxImageSide),
      Refused("OneTallerTopDown", [] { return Indexed(1, -MaxImageSide - 1); },
              "1 x 4097 pixels too large"),
      Accepted("CoreWidest", [] { return Core8(MaxImageSide, 1); }, MaxImageSide, 1),
      Refused("CoreOneWider", [] { return Core8(MaxImageSide + 1, 1); }, "4097 x 1 pixels too large"),
      Accepted("MostPixelsSquare", [] { return Indexed(2048, 2048); }, 2048, 2048),
      Refused("OneRowMoreThanMostPixels", [] { return Indexed(2048, 2049); },
              "2048 x 2049 pixels too large"),
      Accepted("MostPixelsWidest", [] { return Indexed(MaxImageSide, 1024); }, MaxImageSide, 1024),
      Refused("OneRowMoreAtTheWidest", [] { return Indexed(MaxImageSide, 1025); },
              "4096 x 1025 pixels too large"),
      Accepted("MostPixelsTallest", [] { return Indexed(1024, MaxImageSide); }, 1024, MaxImageSide),
      Refused("OneColumnMoreAtTheTallest", [] { return Indexed(1025, MaxImageSide); },
              "1025 x 4096 pixels too large"),
      // Lengths: the pixels end the file, the table ends at the pixels.
      Accepted("PixelsToTheLastByte", [] { return Indexed(3, 2); }, 3, 2, {W, W, W, K, W, W}),
      Refused("PixelsOneByteShort", [] { return Cut(Indexed(3, 2), 1); }, "truncated pixel data"),
      Accepted("TableEndsAtThePixels", [] { return Paletted(8, 4, 4, {3, 2, 1, 0}); }, 4, 1,
               Opaque({3, 2, 1, 0})),
      Refused("PixelsStartOneByteIntoTheTable",
              [] {
                auto B = Paletted(8, 4, 4, {3, 2, 1, 0});
                B[10] = static_cast<uint8_t>(B[10] - 1);
                return B;
              },
              "bad pixel data offset"),
      Refused("TableOneByteShort",
              [] {
                TBytes H = InfoHeader(4, 1, 8, 0, 4);
                for (uint32_t I = 0; I < 4; ++I) H.U32(ColorOf(I));
                H.Data.pop_back();
                return MakeBmpFile(H.Data, {});
              },
              "truncated colour table"),
      // RLE runs, copies and moves to the row's end or the image's top, and one further.
      Accepted("RleRunToTheRowEnd", [] { return Rle8({4, 1, 0, 1}); }, 4, 2, {K, K, K, K, W, W, W, W}),
      Refused("RleRunOnePastTheRowEnd", [] { return Rle8({5, 1, 0, 1}); }, "a run leaves the image"),
      Accepted("RleCopyToTheRowEnd", [] { return Rle8({0, 4, 1, 0, 1, 0, 0, 1}); }, 4, 2,
               {K, K, K, K, W, K, W, K}),
      Refused("RleCopyOnePastTheRowEnd", [] { return Rle8({0, 5, 1, 0, 1, 0, 1, 0, 0, 1}); },
              "a run leaves the image"),
      Accepted("RleMoveToTheRowEnd", [] { return Rle8({1, 1, 0, 2, 3, 0, 0, 0, 1, 1, 0, 1}); }, 4,
               2, {W, K, K, K, W, K, K, K}),
      Refused("RleMoveOnePastTheRowEnd", [] { return Rle8({1, 1, 0, 2, 4, 0, 0, 1}); },
              "a move leaves the image"),
      Accepted("RleMoveToTheTop", [] { return Rle8({1, 1, 0, 2, 0, 2, 0, 1}); }, 4, 2,
               {K, K, K, K, W, K, K, K}),
      Refused("RleMoveOnePastTheTop", [] { return Rle8({0, 2, 0, 3, 0, 1}); },
              "a move leaves the image"),
      // RLE data as long as a 4 x 2 image can need, declared or running to the file's end.
      Accepted("RleDeclaredAtTheLongest",
               [] { return Rle8(RleOfLength(LongestFor4x2), static_cast<uint32_t>(LongestFor4x2)); },
               4, 2, {K, K, K, K, W, K, K, K}),
      Refused("RleDeclaredOneLonger",
              [] {
                return Rle8(RleOfLength(LongestFor4x2 + 2),
                            static_cast<uint32_t>(LongestFor4x2 + 1));
              },
              "RLE data longer than a 4 x 2 image can need (at most 62 bytes)"),
      Accepted("RleEndMarkAtTheLongest", [] { return Rle8(RleOfLength(LongestFor4x2)); }, 4, 2,
               {K, K, K, K, W, K, K, K}),
      Refused("RleEndMarkPastTheLongest", [] { return Rle8(RleOfLength(LongestFor4x2 + 2)); },
              "RLE data longer than a 4 x 2 image can need"),
      Refused("RleWithoutEndPastTheLongest",
              [] { return Rle8(Cut(RleOfLength(LongestFor4x2 + 4), 2)); },
              "RLE data longer than a 4 x 2 image can need"),
      // What follows the end mark is not the image's: however much of it there is.
      Accepted("RleEndMarkThenMore",
               [] {
                 std::vector<uint8_t> Data = {1, 1, 0, 1};
                 Data.resize(LongestFor4x2 * 4, 0xEE);
                 return Rle8(Data);
               },
               4, 2, {K, K, K, K, W, K, K, K}),
  };
  return Cases;
}

class BmpLimit : public testing::TestWithParam<TLimitCase> {};

TEST_P(BmpLimit, IsAcceptedAtTheLimitAndRefusedPastIt) {
  const TLimitCase& C = GetParam();
  if (C.Reason == nullptr) {
    const TBitmap B = DecodeBitmap(C.Make(), "limit.bmp");
    EXPECT_EQ(B.Width(), C.Width);
    EXPECT_EQ(B.Height(), C.Height);
    if (!C.Expected.empty()) {
      EXPECT_EQ(PixelsOf(B), C.Expected);
    }
    return;
  }
  try {
    DecodeBitmap(C.Make(), "dir/limit.bmp");
    FAIL() << "accepted";
  } catch (const TImageError& E) {
    const std::string Message = E.what();
    EXPECT_EQ(Message.rfind("dir/limit.bmp: ", 0), 0u) << Message;
    EXPECT_NE(Message.find(C.Reason), std::string::npos) << Message;
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, BmpLimit, testing::ValuesIn(LimitCases()),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The largest sheets whose every pixel comes from the file: the last one read is the file's
// last byte, in its place.
TEST(BmpLimit, TheLargestImagesKeepTheirLastPixel) {
  for (const auto& [Width, Height] : {std::pair{2048, 2048}, std::pair{MaxImageSide, 1024}}) {
    SCOPED_TRACE(testing::Message() << Width << " x " << Height);
    const TBitmap B = DecodeBitmap(Indexed(Width, Height), "big.bmp");
    // Bottom-up: the file's first byte is the bottom row's first pixel.
    EXPECT_EQ(B.ScanLine(Height - 1)[0], 0);
    EXPECT_EQ(B.ScanLine(0)[Width - 1], 1);
  }
}

}  // namespace

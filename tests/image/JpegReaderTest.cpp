// The JPEG reader: decoded colours, grey images, and damaged files refused with a reason.
#include "util/image/JpegReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "tests/image/ImageTestSupport.h"
#include "tests/image/JpegFixtures.h"
#include "util/image/ImageError.h"

namespace {

// Four flat 16 x 16 blocks: red, green, blue, white. Flat blocks aligned to the 16-pixel
// chroma blocks come back within a few levels; 10 allows for quantisation at quality 95.
constexpr int32_t Tolerance = 10;
const uint32_t BlockColors[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// Blocks are numbered left to right, then down: X = 20, Y = 5 gives block 1, green. The bytes go
// out as red, green, blue, the order the encoder expects.
std::vector<uint8_t> BlockImage() {
  std::vector<uint8_t> Rgb;
  for (int32_t Y = 0; Y < 32; ++Y)
    for (int32_t X = 0; X < 32; ++X) {
      const uint32_t C = BlockColors[(Y / 16) * 2 + X / 16];
      Rgb.push_back(static_cast<uint8_t>(C >> 16));
      Rgb.push_back(static_cast<uint8_t>(C >> 8));
      Rgb.push_back(static_cast<uint8_t>(C));
    }
  return Rgb;
}

// Compares the three colour channels within Tolerance and requires full alpha in Got; the top byte
// of Want is ignored. For 255, a value of 245 passes and 244 fails. The casts to int keep a
// negative difference from wrapping.
bool IsNear(uint32_t Got, uint32_t Want) {
  for (int Shift : {0, 8, 16})
    if (std::abs(static_cast<int>((Got >> Shift) & 0xFF) - static_cast<int>((Want >> Shift) & 0xFF)) > Tolerance)
      return false;
  return (Got >> 24) == 0xFF;
}

TEST(JpegReader, DecodesColoursIntoA24BitTopDownStore) {
  const TBitmap B = DecodeJpeg(EncodeJpeg(BlockImage(), 32, 32, 3), "blocks.jpg");
  ASSERT_EQ(B.Width(), 32);
  ASSERT_EQ(B.Height(), 32);
  EXPECT_EQ(B.BitCount(), 24);
  EXPECT_FALSE(B.IsBottomUp());
  const std::vector<uint32_t> Pixels = PixelsOf(B);
  for (int32_t Block = 0; Block < 4; ++Block) {
    // The centre of each block, away from the edges where colours bleed.
    const int32_t X = (Block % 2) * 16 + 8, Y = (Block / 2) * 16 + 8;
    EXPECT_TRUE(IsNear(Pixels[static_cast<size_t>(Y * 32 + X)], BlockColors[Block]))
        << "block " << Block << " got " << std::hex << Pixels[static_cast<size_t>(Y * 32 + X)];
  }
}

// The level may drift by the tolerance, but the three channels come from one grey component and
// must be exactly equal.
TEST(JpegReader, DecodesGreyImagesToEqualChannels) {
  std::vector<uint8_t> Grey(8 * 8, 0x80);
  const std::vector<uint32_t> Pixels = PixelsOf(DecodeJpeg(EncodeJpeg(Grey, 8, 8, 1), "grey.jpg"));
  for (uint32_t P : Pixels) {
    EXPECT_TRUE(IsNear(P, 0x808080));
    EXPECT_EQ(P & 0xFF, (P >> 8) & 0xFF);
    EXPECT_EQ(P & 0xFF, (P >> 16) & 0xFF);
  }
}

// Exactly libjpeg's own output, each grey byte in all three channels and red and blue in
// the store's order, on pixels that all differ (an in-place expansion that overwrote a byte
// before reading it would show) and a width whose rows are padded.
TEST(JpegReader, GivesLibjpegsPixelsExactly) {
  constexpr int32_t Width = 13, Height = 7;
  for (const int32_t Components : {1, 3}) {
    SCOPED_TRACE(testing::Message() << Components << " components");
    std::vector<uint8_t> Samples;
    for (int32_t I = 0; I < Width * Height * Components; ++I)
      Samples.push_back(static_cast<uint8_t>(I * 37 + (I / 5) * 11));
    const std::vector<uint8_t> Jpeg = EncodeJpeg(Samples, Width, Height, Components);
    const std::vector<uint8_t> Reference = DecodeJpegReference(Jpeg);
    std::vector<uint32_t> Expected;
    for (size_t I = 0; I < Reference.size(); I += static_cast<size_t>(Components)) {
      const uint32_t Red = Reference[I];
      const uint32_t Green = Components == 3 ? Reference[I + 1] : Red;
      const uint32_t Blue = Components == 3 ? Reference[I + 2] : Red;
      Expected.push_back(0xFF000000u | Red << 16 | Green << 8 | Blue);
    }
    ASSERT_EQ(Expected.size(), size_t{Width * Height});
    // The reference itself varies: more than a handful of distinct pixels.
    EXPECT_GT(std::set<uint32_t>(Expected.begin(), Expected.end()).size(), 20u);
    const TBitmap B = DecodeJpeg(Jpeg, "varied.jpg");
    EXPECT_EQ(B.BitCount(), 24);
    EXPECT_EQ(PixelsOf(B), Expected);
  }
}

// The size limits at the limit and one past: the largest accepted width, height and pixel
// count decode (grey, so that the largest stay cheap); one more is refused on the header
// alone, before any pixel is decoded.
struct TJpegSizeCase {
  const char* Name;
  int32_t Width, Height;
  bool Accepted;
};

const TJpegSizeCase JpegSizes[] = {
    {"Widest", MaxImageSide, 1, true},
    {"OneWider", MaxImageSide + 1, 1, false},
    {"Tallest", 1, MaxImageSide, true},
    {"OneTaller", 1, MaxImageSide + 1, false},
    {"MostPixelsSquare", 2048, 2048, true},
    {"OneRowMoreThanMostPixels", 2048, 2049, false},
    {"MostPixelsWidest", MaxImageSide, 1024, true},
    {"OneRowMoreAtTheWidest", MaxImageSide, 1025, false},
    {"MostPixelsTallest", 1024, MaxImageSide, true},
    {"OneColumnMoreAtTheTallest", 1025, MaxImageSide, false},
};

// Width and height in the SOF0 marker: after its length and precision bytes.
std::vector<uint8_t> WithSize(std::vector<uint8_t> Jpeg, int32_t Width, int32_t Height) {
  for (size_t I = 0; I + 8 < Jpeg.size(); ++I)
    if (Jpeg[I] == 0xFF && Jpeg[I + 1] == 0xC0) {
      Jpeg[I + 5] = static_cast<uint8_t>(Height >> 8), Jpeg[I + 6] = static_cast<uint8_t>(Height);
      Jpeg[I + 7] = static_cast<uint8_t>(Width >> 8), Jpeg[I + 8] = static_cast<uint8_t>(Width);
      return Jpeg;
    }
  ADD_FAILURE() << "no SOF0 marker";
  return Jpeg;
}

class JpegSize : public testing::TestWithParam<TJpegSizeCase> {};

TEST_P(JpegSize, IsAcceptedUpToTheLimitAndRefusedPastIt) {
  const TJpegSizeCase& C = GetParam();
  if (C.Accepted) {
    const std::vector<uint8_t> Grey(static_cast<size_t>(C.Width) * C.Height, 0x5A);
    const TBitmap B = DecodeJpeg(EncodeJpeg(Grey, C.Width, C.Height, 1), "big.jpg");
    EXPECT_EQ(B.Width(), C.Width);
    EXPECT_EQ(B.Height(), C.Height);
    return;
  }
  try {
    DecodeJpeg(WithSize(EncodeJpeg(std::vector<uint8_t>(64, 0x5A), 8, 8, 1), C.Width, C.Height),
               "big.jpg");
    FAIL() << "accepted";
  } catch (const TImageError& E) {
    EXPECT_NE(std::string(E.what()).find(std::to_string(C.Width) + " x " +
                                         std::to_string(C.Height) + " pixels too large"),
              std::string::npos)
        << E.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, JpegSize, testing::ValuesIn(JpegSizes),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A progressive file keeps every coefficient of the image until its last scan: at the
// largest pixel count, three full-resolution components fit the decoder's memory bound.
TEST(JpegReader, TheLargestProgressiveFullChromaImageDecodes) {
  constexpr int32_t Side = 2048;
  std::vector<uint8_t> Rgb(static_cast<size_t>(Side) * Side * 3);
  for (size_t I = 0; I < Rgb.size(); ++I) Rgb[I] = static_cast<uint8_t>((I / 3) % Side / 8 + I % 3 * 60);
  const std::vector<uint8_t> Jpeg = EncodeJpeg(Rgb, Side, Side, 3, {.Progressive = true, .FullChroma = true});
  const TBitmap B = DecodeJpeg(Jpeg, "progressive.jpg");
  EXPECT_EQ(B.Width(), Side);
  EXPECT_EQ(B.Height(), Side);
}

TEST(JpegReader, ReadsFiles) {
  TTempDir Dir;
  WriteBytes(Dir.File("a.jpg"), EncodeJpeg(BlockImage(), 32, 32, 3));
  EXPECT_EQ(ReadJpegFile(Dir.File("a.jpg")).Width(), 32);
}

// Make is a plain function pointer, so the lambdas in the table cannot capture anything.
struct TBadJpeg {
  const char* Name;
  std::vector<uint8_t> (*Make)();
  const char* Reason;
};

// The undamaged file that the truncated, garbled and oversized cases start from.
std::vector<uint8_t> Valid() { return EncodeJpeg(BlockImage(), 32, 32, 3); }

const TBadJpeg BadJpegs[] = {
    {"Empty", [] { return std::vector<uint8_t>{}; }, "empty JPEG"},
    {"NotAJpeg", [] { return std::vector<uint8_t>{'B', 'M', 1, 2, 3, 4, 5, 6}; }, "corrupt JPEG data"},
    {"HeaderOnly", [] { auto B = Valid(); B.resize(20); return B; }, "corrupt JPEG data"},
    {"TruncatedScan", [] { auto B = Valid(); B.resize(B.size() * 2 / 3); return B; }, "corrupt JPEG data"},
    {"GarbledScan",
     [] {
       // Damage starts halfway through, which leaves the headers readable, and stops before the
       // last two bytes, the end marker. The error must therefore come from the scan data.
       auto B = Valid();
       for (size_t I = B.size() / 2; I < B.size() - 2; I += 7) B[I] = 0xFF;  // stray markers
       return B;
     },
     "corrupt JPEG data"},
    {"HugeDimensions",
     [] {
       // Writes 0x8000 into both fields, so a small file claims 32768 x 32768 pixels. The loop
       // bound keeps all four writes inside the buffer, and only the first marker found is
       // changed.
       auto B = Valid();
       // The SOF0 marker's height and width follow its length and precision bytes.
       for (size_t I = 0; I + 8 < B.size(); ++I)
         if (B[I] == 0xFF && B[I + 1] == 0xC0) {
           B[I + 5] = 0x80, B[I + 6] = 0x00, B[I + 7] = 0x80, B[I + 8] = 0x00;
           break;
         }
       return B;
     },
     "too large"},
};

class JpegMalformed : public testing::TestWithParam<TBadJpeg> {};

// The name must open the message, directory included, and the reason may stand anywhere after it.
// Reaching FAIL means damaged data was accepted.
TEST_P(JpegMalformed, IsRefusedWithTheFileAndTheReason) {
  try {
    DecodeJpeg(GetParam().Make(), "pics/bad.jpg");
    FAIL() << "no error";
  } catch (const TImageError& E) {
    const std::string Message = E.what();
    EXPECT_EQ(Message.rfind("pics/bad.jpg: ", 0), 0u) << Message;
    EXPECT_NE(Message.find(GetParam().Reason), std::string::npos) << Message;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, JpegMalformed, testing::ValuesIn(BadJpegs),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace

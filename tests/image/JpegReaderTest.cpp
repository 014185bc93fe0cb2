// The JPEG reader: decoded colours, grey images, and damaged files refused with a reason.
#include "util/image/JpegReader.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

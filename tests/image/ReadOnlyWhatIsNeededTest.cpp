// The readers take in only what the image needs, whatever the file's length: the header,
// then the table and pixel data it declares. A source that counts what is asked of it shows
// the bytes read; files of 1 GiB (sparse, so nothing is written) show the same through the
// file entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/image/ImageTestSupport.h"
#include "tests/image/JpegFixtures.h"
#include "util/image/BmpReader.h"
#include "util/image/BmpRle.h"
#include "util/image/ImageError.h"
#include "util/image/ImageSource.h"
#include "util/image/JpegReader.h"

namespace {

constexpr uint64_t OneGiB = uint64_t{1} << 30;

// Bytes at the start of a source of Size bytes, zeros after them; counts every byte read.
class TCountingSource : public TImageSource {
public:
  TCountingSource(std::vector<uint8_t> Start, uint64_t Size)
      : TImageSource("counted.img"), FStart(std::move(Start)), FSize(Size) {}
  uint64_t Size() const override { return FSize; }
  void Read(uint64_t At, std::span<uint8_t> Target) override {
    ASSERT_LE(At + Target.size(), FSize);
    BytesRead += Target.size();
    std::fill(Target.begin(), Target.end(), uint8_t{0});
    if (At < FStart.size()) {
      const size_t Count = std::min(Target.size(), static_cast<size_t>(FStart.size() - At));
      std::memcpy(Target.data(), FStart.data() + At, Count);
    }
  }
  uint64_t BytesRead = 0;

private:
  std::vector<uint8_t> FStart;
  uint64_t FSize;
};

// 8 x 2, 24 bits, every pixel white: 54 bytes of header, 48 of pixels.
std::vector<uint8_t> Small24() {
  return MakeBmpFile(InfoHeader(8, 2, 24).Data, std::vector<uint8_t>(48, 0xFF));
}

std::vector<uint8_t> SmallJpeg() {
  std::vector<uint8_t> Grey(16 * 16);
  for (size_t I = 0; I < Grey.size(); ++I) Grey[I] = static_cast<uint8_t>(I);
  return EncodeJpeg(Grey, 16, 16, 1);
}

// The most a bitmap reader reads besides the table and pixels: its headers.
constexpr uint64_t HeadersAtMost = 14 + 124;

TEST(ReadOnlyWhatIsNeeded, ABitmapInAGibibyteReadsItsHeaderAndPixels) {
  TCountingSource Source(Small24(), OneGiB);
  const TBitmap B = DecodeBitmap(Source);
  EXPECT_EQ(B.Width(), 8);
  EXPECT_EQ(PixelsOf(B), std::vector<uint32_t>(16, 0xFFFFFFFFu));
  EXPECT_LE(Source.BytesRead, HeadersAtMost + 48);
}

// The pixels 512 MB on: what lies between is never read.
TEST(ReadOnlyWhatIsNeeded, TheGapBeforeFarPixelsIsNotRead) {
  constexpr uint32_t Offset = 512u << 20;
  TCountingSource Source(MakeBmpFile(InfoHeader(8, 2, 24).Data, {}, Offset), OneGiB);
  const TBitmap B = DecodeBitmap(Source);
  EXPECT_EQ(PixelsOf(B), std::vector<uint32_t>(16, 0xFF000000u));
  EXPECT_LE(Source.BytesRead, HeadersAtMost + 48);
}

// RLE data without a declared length: read up to the most the image can need, no further.
TEST(ReadOnlyWhatIsNeeded, RleDataIsReadUpToTheMostTheImageCanNeed) {
  TBytes H = InfoHeader(8, 2, 8, 1, 2);
  H.U32(0).U32(0xFFFFFF);
  TCountingSource Source(MakeBmpFile(H.Data, {8, 1, 0, 1}), OneGiB);
  const TBitmap B = DecodeBitmap(Source);
  EXPECT_EQ(B.Width(), 8);
  EXPECT_LE(Source.BytesRead, HeadersAtMost + 8 + LongestRleData(8, 2));
}

TEST(ReadOnlyWhatIsNeeded, AJpegInAGibibyteReadsNoFurtherThanItsEnd) {
  const std::vector<uint8_t> Jpeg = SmallJpeg();
  TCountingSource Source(Jpeg, OneGiB);
  const std::vector<uint32_t> Pixels = PixelsOf(DecodeJpeg(Source));
  EXPECT_EQ(Pixels, PixelsOf(DecodeJpeg(Jpeg, "small.jpg")));
  // Read a buffer at a time: at most one buffer past the image's end.
  EXPECT_LE(Source.BytesRead, Jpeg.size() + (16u << 10));
}

// Application markers the decoder does not keep are passed over unread.
TEST(ReadOnlyWhatIsNeeded, SkippedJpegMarkersAreNotRead) {
  const std::vector<uint8_t> Jpeg = SmallJpeg();
  std::vector<uint8_t> Padded(Jpeg.begin(), Jpeg.begin() + 2);  // the start-of-image marker
  constexpr int Markers = 100;
  constexpr uint32_t Length = 65535;  // the largest a marker can be, its length field included
  for (int I = 0; I < Markers; ++I) {
    Padded.insert(Padded.end(), {0xFF, 0xEF, Length >> 8, Length & 0xFF});
    Padded.resize(Padded.size() + Length - 2, 0x55);
  }
  Padded.insert(Padded.end(), Jpeg.begin() + 2, Jpeg.end());
  TCountingSource Source(Padded, Padded.size());
  EXPECT_EQ(PixelsOf(DecodeJpeg(Source)), PixelsOf(DecodeJpeg(Jpeg, "small.jpg")));
  EXPECT_LT(Source.BytesRead, Padded.size() / 2);
}

// A file that cannot be read past some point: its own error comes out of either reader,
// not one about the data.
class TFailingSource : public TImageSource {
public:
  TFailingSource(std::vector<uint8_t> Bytes, uint64_t FailFrom)
      : TImageSource("failing.img"), FBytes(std::move(Bytes)), FFailFrom(FailFrom) {}
  uint64_t Size() const override { return FBytes.size(); }
  void Read(uint64_t At, std::span<uint8_t> Target) override {
    if (At + Target.size() > FFailFrom) throw TImageError(FileName(), "cannot read the file (test)");
    std::memcpy(Target.data(), FBytes.data() + At, Target.size());
  }

private:
  std::vector<uint8_t> FBytes;
  uint64_t FFailFrom;
};

TEST(ReadOnlyWhatIsNeeded, AReadErrorIsReportedAsItself) {
  std::vector<uint8_t> Grey(64 * 64);
  for (size_t I = 0; I < Grey.size(); ++I) Grey[I] = static_cast<uint8_t>(I * 7);
  const std::vector<uint8_t> Jpeg = EncodeJpeg(Grey, 64, 64, 1);
  // Bitmap: past the headers; JPEG: past the first 16 KB buffer, and within the first.
  const std::vector<uint8_t> Big = MakeBmpFile(InfoHeader(64, 64, 24).Data, std::vector<uint8_t>(64 * 64 * 3));
  std::vector<uint8_t> LongJpeg = Jpeg;
  LongJpeg.insert(LongJpeg.begin() + 2, 20000, 0);  // fill bytes before a marker are allowed
  const struct {
    const char* Name;
    std::vector<uint8_t> Bytes;
    uint64_t FailFrom;
    bool IsJpeg;
  } Cases[] = {{"bitmap", Big, 1000, false},
               {"jpeg at its start", Jpeg, 10, true},
               {"jpeg after a buffer", LongJpeg, 20000, true}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFailingSource Source(C.Bytes, C.FailFrom);
    try {
      if (C.IsJpeg)
        DecodeJpeg(Source);
      else
        DecodeBitmap(Source);
      ADD_FAILURE() << "no error";
    } catch (const TImageError& E) {
      EXPECT_STREQ(E.what(), "failing.img: cannot read the file (test)");
    }
  }
}

// The file entry points on real files of 1 GiB: the bytes after the image are a hole.
TEST(ReadOnlyWhatIsNeeded, GibibyteFilesLoadAsTheirImage) {
  TTempDir Dir;
  const std::string Bitmap = Dir.File("big.bmp"), Jpeg = Dir.File("big.jpg");
  WriteBytes(Bitmap, Small24());
  WriteBytes(Jpeg, SmallJpeg());
  std::filesystem::resize_file(Bitmap, OneGiB);
  std::filesystem::resize_file(Jpeg, OneGiB);
  EXPECT_EQ(PixelsOf(ReadBitmapFile(Bitmap)), std::vector<uint32_t>(16, 0xFFFFFFFFu));
  EXPECT_EQ(PixelsOf(ReadJpegFile(Jpeg)), PixelsOf(DecodeJpeg(SmallJpeg(), "small.jpg")));
}

}  // namespace

// The icon writer: the directory points at each image, small images are bottom-up bitmaps
// with a mask that marks the transparent pixels, 256 is PNG, and bad sizes are refused.
#include "util/image/IconWriter.h"

#include <gtest/gtest.h>

#include <array>

#include "util/image/ImageError.h"

namespace {

uint32_t Little16(const std::vector<uint8_t>& B, size_t At) {
  return uint32_t{B.at(At)} | uint32_t{B.at(At + 1)} << 8;
}
uint32_t Little32(const std::vector<uint8_t>& B, size_t At) {
  return Little16(B, At) | Little16(B, At + 2) << 16;
}

TEST(IconWriter, DirectoryBitmapsAndMaskAndPng) {
  // 2 x 2: top row opaque red and transparent, bottom row opaque green and half-clear blue.
  const TIconImage Small{2, {0xFFFF0000u, 0x00000000u, 0xFF00FF00u, 0x800000FFu}};
  const TIconImage Large{256, std::vector<uint32_t>(256 * 256, 0xFF123456u)};
  const std::array Images{Small, Large};
  const std::vector<uint8_t> File = EncodeIcon("test.ico", Images);

  EXPECT_EQ(Little16(File, 0), 0u);
  EXPECT_EQ(Little16(File, 2), 1u);
  EXPECT_EQ(Little16(File, 4), 2u);
  struct TEntry { uint32_t SizeByte, Offset, Bytes; };
  TEntry Entries[2];
  for (size_t Index = 0; Index < 2; ++Index) {
    const size_t At = 6 + 16 * Index;
    Entries[Index] = {File.at(At), Little32(File, At + 12), Little32(File, At + 8)};
    EXPECT_EQ(File.at(At + 1), File.at(At));  // square
    EXPECT_EQ(Little16(File, At + 6), 32u);
  }
  EXPECT_EQ(Entries[0].SizeByte, 2u);
  EXPECT_EQ(Entries[1].SizeByte, 0u);  // 256
  EXPECT_EQ(Entries[0].Offset, 6u + 2 * 16);
  EXPECT_EQ(Entries[1].Offset, Entries[0].Offset + Entries[0].Bytes);
  EXPECT_EQ(Entries[1].Offset + Entries[1].Bytes, File.size());

  const size_t Bmp = Entries[0].Offset;
  EXPECT_EQ(Little32(File, Bmp), 40u);
  EXPECT_EQ(Little32(File, Bmp + 4), 2u);
  EXPECT_EQ(Little32(File, Bmp + 8), 4u);  // colour plane and mask stacked
  EXPECT_EQ(Little16(File, Bmp + 14), 32u);
  // Bottom row first.
  EXPECT_EQ(Little32(File, Bmp + 40), 0xFF00FF00u);
  EXPECT_EQ(Little32(File, Bmp + 44), 0x800000FFu);
  EXPECT_EQ(Little32(File, Bmp + 48), 0xFFFF0000u);
  EXPECT_EQ(Little32(File, Bmp + 52), 0x00000000u);
  // Mask rows of 4 bytes, bottom first: only the top row's second pixel is transparent.
  EXPECT_EQ(File.at(Bmp + 56), 0x00);
  EXPECT_EQ(File.at(Bmp + 60), 0x40);
  EXPECT_EQ(Entries[0].Bytes, 40u + 16 + 8);

  const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  EXPECT_TRUE(std::equal(Signature, Signature + 8, File.begin() + Entries[1].Offset));
}

TEST(IconWriter, RefusesSizesOutsideOneTo256AndPixelsThatDoNotFit) {
  const TIconImage Bad[] = {{0, {}}, {257, std::vector<uint32_t>(257 * 257)}, {4, {1, 2, 3}}};
  for (const TIconImage& Image : Bad) {
    SCOPED_TRACE(Image.Size);
    try {
      EncodeIcon("bad.ico", std::span(&Image, 1));
      ADD_FAILURE() << "accepted";
    } catch (const TImageError& Error) {
      EXPECT_NE(std::string(Error.what()).find("bad.ico"), std::string::npos) << Error.what();
    }
  }
  EXPECT_THROW(EncodeIcon("none.ico", {}), TImageError);
}

}  // namespace

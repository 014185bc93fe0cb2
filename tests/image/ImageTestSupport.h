// Helpers shared by the image-layer suites: a scratch directory, a hand-written bitmap file
// builder (independent of our writer), and a way to read a bitmap's pixels as 0xAARRGGBB.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "util/image/Bitmap.h"

// A fresh directory, removed with its contents when the object goes.
class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  std::string File(const std::string& Name) const { return (FPath / Name).string(); }
  const std::filesystem::path& Path() const { return FPath; }

private:
  std::filesystem::path FPath;
};

void WriteBytes(const std::string& FileName, const std::vector<uint8_t>& Bytes);

// Little-endian byte list construction for fixtures.
struct TBytes {
  std::vector<uint8_t> Data;
  TBytes& U8(uint32_t V);
  TBytes& U16(uint32_t V);
  TBytes& U32(uint32_t V);
  TBytes& Raw(const std::vector<uint8_t>& Bytes);
};

// A bitmap file: file header, then Header (info header and anything up to the pixels), then
// Pixels. The pixel offset is the end of Header unless OffsetOverride is not zero.
std::vector<uint8_t> MakeBmpFile(const std::vector<uint8_t>& Header, const std::vector<uint8_t>& Pixels,
                                 uint32_t OffsetOverride = 0);
// A 40-byte information header.
TBytes InfoHeader(int32_t Width, int32_t Height, uint32_t BitCount, uint32_t Compression = 0,
                  uint32_t ColorsUsed = 0, uint32_t SizeImage = 0);

// The image after conversion to 32 bits, row 0 first.
std::vector<uint32_t> PixelsOf(TBitmap Bitmap);

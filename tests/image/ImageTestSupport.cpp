/*
 * Builds bitmap files byte by byte and turns decoded bitmaps into plain pixel values for
 * comparison. InfoHeader starts a header in a TBytes, callers append masks or colour tables to it,
 * and MakeBmpFile puts the file header in front and the pixels behind. Scratch files go into a
 * directory that lives as long as its TTempDir.
 */
#include "tests/image/ImageTestSupport.h"

#include <fstream>
#include <stdexcept>
#include <stdlib.h>

TTempDir::TTempDir() {
  std::string Pattern = (std::filesystem::temp_directory_path() / "maze-image-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the path is valid only after this call.
  if (mkdtemp(Pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  FPath = Pattern;
}

TTempDir::~TTempDir() {
  // With an error code, a failed removal is ignored; an exception leaving a destructor would end
  // the test run.
  std::error_code Ignored;
  std::filesystem::remove_all(FPath, Ignored);
}

void WriteBytes(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
  std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!Out) throw std::runtime_error("cannot write " + FileName);
}

TBytes& TBytes::U8(uint32_t V) {
  Data.push_back(static_cast<uint8_t>(V));
  return *this;
}
TBytes& TBytes::U16(uint32_t V) { return U8(V).U8(V >> 8); }
TBytes& TBytes::U32(uint32_t V) { return U16(V & 0xFFFF).U16(V >> 16); }
TBytes& TBytes::Raw(const std::vector<uint8_t>& Bytes) {
  Data.insert(Data.end(), Bytes.begin(), Bytes.end());
  return *this;
}

std::vector<uint8_t> MakeBmpFile(const std::vector<uint8_t>& Header, const std::vector<uint8_t>& Pixels,
                                 uint32_t OffsetOverride) {
  // An override changes only the stored offset; the pixels still follow Header directly. That is
  // how a wrong offset is made.
  const uint32_t Offset = OffsetOverride != 0 ? OffsetOverride : 14 + static_cast<uint32_t>(Header.size());
  TBytes File;
  File.U8('B').U8('M').U32(static_cast<uint32_t>(14 + Header.size() + Pixels.size())).U32(0).U32(Offset);
  File.Raw(Header).Raw(Pixels);
  return File.Data;
}

TBytes InfoHeader(int32_t Width, int32_t Height, uint32_t BitCount, uint32_t Compression,
                  uint32_t ColorsUsed, uint32_t SizeImage) {
  TBytes H;
  H.U32(40).U32(static_cast<uint32_t>(Width)).U32(static_cast<uint32_t>(Height)).U16(1).U16(BitCount);
  H.U32(Compression).U32(SizeImage).U32(2835).U32(2835).U32(ColorsUsed).U32(0);
  return H;
}

std::vector<uint32_t> PixelsOf(TBitmap Bitmap) {
  Bitmap.ConvertTo32Bits();
  std::vector<uint32_t> Out;
  for (int32_t Row = 0; Row < Bitmap.Height(); ++Row) {
    const uint8_t* P = Bitmap.ScanLine(Row);
    for (int32_t X = 0; X < Bitmap.Width(); ++X, P += 4)
      Out.push_back(uint32_t{P[0]} | uint32_t{P[1]} << 8 | uint32_t{P[2]} << 16 | uint32_t{P[3]} << 24);
  }
  return Out;
}

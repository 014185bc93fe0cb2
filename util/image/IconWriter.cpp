// Writes Windows icon files.
#include "util/image/IconWriter.h"

#include "util/image/BmpWriter.h"
#include "util/image/ImageError.h"
#include "util/image/PngWriter.h"

namespace {

constexpr int32_t LargestIcon = 256;
constexpr size_t DirectoryBytes = 6;
constexpr size_t EntryBytes = 16;
constexpr uint32_t InfoHeaderBytes = 40;

void Put16(std::vector<uint8_t>& Out, uint32_t Value) {
  Out.push_back(static_cast<uint8_t>(Value));
  Out.push_back(static_cast<uint8_t>(Value >> 8));
}

void Put32(std::vector<uint8_t>& Out, uint32_t Value) {
  Put16(Out, Value & 0xFFFFu);
  Put16(Out, Value >> 16);
}

// A bitmap as icons hold it: the info header with twice the height (colour plane and mask
// stacked), the 32-bit colour rows bottom-up, then the 1-bit mask rows bottom-up, each padded
// to 32 bits. A set mask bit marks a transparent pixel for readers that ignore alpha.
std::vector<uint8_t> EncodeIconBitmap(const TIconImage& Image) {
  const auto Size = static_cast<uint32_t>(Image.Size);
  const size_t MaskRowBytes = (Size + 31) / 32 * 4;
  std::vector<uint8_t> Out;
  Put32(Out, InfoHeaderBytes);
  Put32(Out, Size);
  Put32(Out, Size * 2);
  Put16(Out, 1);   // planes
  Put16(Out, 32);  // bits per pixel
  Put32(Out, 0);   // uncompressed
  Put32(Out, static_cast<uint32_t>(Size * Size * 4 + MaskRowBytes * Size));
  for (int Unused = 0; Unused < 4; ++Unused) Put32(Out, 0);  // resolution, colour counts
  for (uint32_t Row = Size; Row-- > 0;)
    for (uint32_t Column = 0; Column < Size; ++Column)
      Put32(Out, Image.Pixels[static_cast<size_t>(Row) * Size + Column]);
  for (uint32_t Row = Size; Row-- > 0;) {
    std::vector<uint8_t> Mask(MaskRowBytes, 0);
    for (uint32_t Column = 0; Column < Size; ++Column)
      if ((Image.Pixels[static_cast<size_t>(Row) * Size + Column] >> 24) == 0)
        Mask[Column / 8] |= static_cast<uint8_t>(0x80u >> (Column % 8));
    Out.insert(Out.end(), Mask.begin(), Mask.end());
  }
  return Out;
}

}  // namespace

std::vector<uint8_t> EncodeIcon(const std::string& FileName, std::span<const TIconImage> Images) {
  if (Images.empty() || Images.size() > 0xFFFF)
    throw TImageError(FileName, "an icon needs from 1 to 65535 images");
  std::vector<std::vector<uint8_t>> Encoded;
  for (const TIconImage& Image : Images) {
    if (Image.Size < 1 || Image.Size > LargestIcon ||
        Image.Pixels.size() != static_cast<size_t>(Image.Size) * static_cast<size_t>(Image.Size))
      throw TImageError(FileName, "icon image of size " + std::to_string(Image.Size) +
                                      " does not fit its pixels or lies outside 1..256");
    Encoded.push_back(Image.Size == LargestIcon
                          ? EncodePng(Image.Pixels, Image.Size, Image.Size)
                          : EncodeIconBitmap(Image));
  }
  std::vector<uint8_t> Out;
  Put16(Out, 0);  // reserved
  Put16(Out, 1);  // an icon, not a cursor
  Put16(Out, static_cast<uint32_t>(Images.size()));
  size_t Offset = DirectoryBytes + EntryBytes * Images.size();
  for (size_t Index = 0; Index < Images.size(); ++Index) {
    // A size byte of 0 means 256.
    const auto SizeByte = static_cast<uint8_t>(Images[Index].Size % LargestIcon);
    Out.push_back(SizeByte);
    Out.push_back(SizeByte);
    Out.push_back(0);  // no palette
    Out.push_back(0);  // reserved
    Put16(Out, 1);     // planes
    Put16(Out, 32);    // bits per pixel
    Put32(Out, static_cast<uint32_t>(Encoded[Index].size()));
    Put32(Out, static_cast<uint32_t>(Offset));
    Offset += Encoded[Index].size();
  }
  for (const auto& Bytes : Encoded) Out.insert(Out.end(), Bytes.begin(), Bytes.end());
  return Out;
}

void WriteIconFile(const std::string& FileName, std::span<const TIconImage> Images) {
  WriteFileBytes(FileName, EncodeIcon(FileName, Images));
}

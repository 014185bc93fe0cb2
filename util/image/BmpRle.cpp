#include "util/image/BmpRle.h"

#include "util/image/Bitmap.h"
#include "util/image/ImageError.h"

namespace {

void PutIndex(TBitmap& Target, int32_t X, int32_t Row, uint8_t Index) {
  uint8_t* Line = Target.ScanLine(Row);
  if (Target.BitCount() == 8) {
    Line[X] = Index;
    return;
  }
  uint8_t& Byte = Line[X / 2];
  Byte = X % 2 == 0 ? static_cast<uint8_t>((Byte & 0x0F) | (Index << 4))
                    : static_cast<uint8_t>((Byte & 0xF0) | (Index & 0x0F));
}

}  // namespace

uint64_t LongestRleData(int64_t Width, int64_t Height) {
  return 4 * (static_cast<uint64_t>(Width) + 1) * (static_cast<uint64_t>(Height) + 1) + 2;
}

std::string RleTooLongReason(int64_t Width, int64_t Height) {
  return "RLE data longer than a " + std::to_string(Width) + " x " + std::to_string(Height) +
         " image can need (at most " + std::to_string(LongestRleData(Width, Height)) + " bytes)";
}

void DecodeRle(std::span<const uint8_t> Data, TBitmap& Target, const std::string& FileName,
               bool Cut) {
  const bool Four = Target.BitCount() == 4;
  const int32_t W = Target.Width();
  const int32_t H = Target.Height();
  // The data starts at the bottom row (image row H - 1) and moves up.
  int32_t X = 0;
  int32_t Line = 0;  // lines decoded so far, counted from the bottom
  size_t Pos = 0;
  auto Need = [&](size_t Count) {
    if (Data.size() - Pos >= Count) return;
    throw TImageError(FileName, Cut ? RleTooLongReason(W, H) : "truncated RLE data");
  };
  auto CheckRun = [&](int32_t Count) {
    if (Line >= H || Count > W - X)
      throw TImageError(FileName, "corrupt RLE data: a run leaves the image");
  };

  while (Pos < Data.size()) {
    Need(2);
    const uint8_t First = Data[Pos];
    const uint8_t Second = Data[Pos + 1];
    Pos += 2;
    if (First > 0) {  // encoded run: First pixels of Second (RLE4: two alternating nibbles)
      CheckRun(First);
      for (int32_t I = 0; I < First; ++I) {
        const uint8_t Index =
            Four ? static_cast<uint8_t>(I % 2 == 0 ? Second >> 4 : Second & 0x0F) : Second;
        PutIndex(Target, X++, H - 1 - Line, Index);
      }
      continue;
    }
    switch (Second) {
      case 0:  // end of line
        X = 0;
        ++Line;
        break;
      case 1:  // end of bitmap
        return;
      case 2: {  // move right and up
        Need(2);
        const int32_t DX = Data[Pos];
        const int32_t DY = Data[Pos + 1];
        Pos += 2;
        if (DX > W - X || DY > H - Line)
          throw TImageError(FileName, "corrupt RLE data: a move leaves the image");
        X += DX;
        Line += DY;
        break;
      }
      default: {  // absolute run of Second literal pixels, padded to a 16-bit boundary
        const int32_t Count = Second;
        const size_t Bytes = Four ? (static_cast<size_t>(Count) + 1) / 2 : Count;
        Need(Bytes + Bytes % 2);
        CheckRun(Count);
        for (int32_t I = 0; I < Count; ++I) {
          const uint8_t Byte = Data[Pos + (Four ? I / 2 : I)];
          const uint8_t Index =
              Four ? static_cast<uint8_t>(I % 2 == 0 ? Byte >> 4 : Byte & 0x0F) : Byte;
          PutIndex(Target, X++, H - 1 - Line, Index);
        }
        Pos += Bytes + Bytes % 2;
        break;
      }
    }
  }
  // Data that ends without an end-of-bitmap mark is accepted: what it did not cover stays 0.
  if (Cut) throw TImageError(FileName, RleTooLongReason(W, H));
}

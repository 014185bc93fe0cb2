#include "gfx/UTextureLoader.h"

#include "gfx/UGfxDevice.h"
#include "util/UUtils.h"
#include "util/image/Bitmap.h"
#include "util/image/BmpReader.h"
#include "util/image/JpegReader.h"

namespace {

constexpr uint32_t KeyBits = 0x00FFFFFFu;

// Sets every pixel's alpha byte in place: 0 on the key colour, 255 elsewhere. The store is
// 32 bits per pixel, bytes blue, green, red, alpha; comparing bytes avoids any aliasing.
void ApplyColorKey(TBitmap& Bitmap, uint32_t Key) {
  const uint8_t KeyBlue = static_cast<uint8_t>(Key);
  const uint8_t KeyGreen = static_cast<uint8_t>(Key >> 8);
  const uint8_t KeyRed = static_cast<uint8_t>(Key >> 16);
  const int32_t Width = Bitmap.Width();
  for (int32_t Row = 0; Row < Bitmap.Height(); ++Row) {
    uint8_t* P = Bitmap.ScanLine(Row);
    for (int32_t X = 0; X < Width; ++X, P += 4)
      P[3] = (P[0] == KeyBlue && P[1] == KeyGreen && P[2] == KeyRed) ? 0 : 255;
  }
}

// A texture of the bitmap's size holding its pixels as stored at BitsPerPixel.
TTextureInfo* FillNewTexture(TGfxDevice& Device, const TBitmap& Bitmap, int32_t BitsPerPixel,
                             const uint32_t* Palette) {
  TTextureInfo* Info = Device.CreateTexture(Bitmap.Width(), Bitmap.Height());
  if (Info == nullptr) return nullptr;
  // A record without a platform texture cannot be written: give it back rather than hand
  // the caller a texture that draws nothing.
  if (!Info->Texture) {
    Device.FreeTexture(Info);
    return nullptr;
  }
  Device.WritePixels(Info, Bitmap.ScanLine(0), Bitmap.Width(), Bitmap.Height(), BitsPerPixel,
                     Bitmap.RowStep(), Palette);
  return Info;
}

}  // namespace

int32_t BitmapBitsPerPixel(const TBitmap& Bitmap) {
  if (Bitmap.BitCount() == 16 && Bitmap.RedMask() == 0x7C00u) return 15;
  return Bitmap.BitCount();
}

TTextureInfo* LoadTextureFile(TGfxDevice& Device, const std::string& FileName, uint32_t ColorKey) {
  return LoadImageTexture(Device, FileName, true, ColorKey);
}

std::optional<TBitmap> ReadImageFile(const std::string& FileName) {
  if (!FileIsPresent(FileName)) return std::nullopt;
  return LowerAscii(FileExtensionOf(FileName)) == ".jpg" ? ReadJpegFile(FileName)
                                                         : ReadBitmapFile(FileName);
}

TTextureInfo* CreateKeyedTexture(TGfxDevice& Device, TBitmap& Bitmap, uint32_t ColorKey) {
  Bitmap.ConvertTo32Bits();
  ApplyColorKey(Bitmap, ColorKey & KeyBits);
  return FillNewTexture(Device, Bitmap, 32, nullptr);
}

TTextureInfo* LoadImageTexture(TGfxDevice& Device, const std::string& FileName, bool KeyToAlpha,
                               uint32_t ColorKey) {
  // The bitmap lives on this frame, so it is released on every path, errors included.
  std::optional<TBitmap> Bitmap = ReadImageFile(FileName);
  if (!Bitmap) return nullptr;
  if (KeyToAlpha) return CreateKeyedTexture(Device, *Bitmap, ColorKey);
  const int32_t BitsPerPixel = BitmapBitsPerPixel(*Bitmap);
  // 256 entries whatever the table's length: indices past it read as opaque black.
  TArgbTable Colors;
  const uint32_t* Palette = nullptr;
  if (BitsPerPixel == 8) {
    Colors = Bitmap->ColorTable().ToArgb();
    Palette = Colors.data();
  }
  return FillNewTexture(Device, *Bitmap, BitsPerPixel, Palette);
}

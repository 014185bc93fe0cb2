// Loads an image file (Windows bitmap or JPEG) into a texture on a graphics device.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "util/image/Bitmap.h"

class TGfxDevice;
struct TTextureInfo;

// The keyed load: LoadImageTexture(Device, FileName, true, ColorKey).
TTextureInfo* LoadTextureFile(TGfxDevice& Device, const std::string& FileName, uint32_t ColorKey);

// Null when the file is absent (no error) or the device makes no usable texture. A name
// ending in ".jpg" (any case) is read as JPEG, every other as a Windows bitmap. Keyed mode:
// 32 bits per pixel, alpha 0 exactly where the low 24 bits equal those of ColorKey, 255
// elsewhere. Native mode: the stored depth, with a 256-colour palette for 8-bit images.
// Anything present under the name that cannot be opened, is not a regular file or does not
// decode raises TImageError (never blocking on it), after everything made is released.
// The caller owns the result and gives it back with FreeTexture.
TTextureInfo* LoadImageTexture(TGfxDevice& Device, const std::string& FileName, bool KeyToAlpha,
                               uint32_t ColorKey);

// The image in a file as LoadImageTexture reads it (JPEG by a ".jpg" name, else a Windows
// bitmap): none when the file is absent; TImageError as LoadImageTexture raises it.
std::optional<TBitmap> ReadImageFile(const std::string& FileName);

// The keyed texture of an image already read, so that one decoded image can serve more
// than the texture: converts Bitmap to 32 bits and sets its alpha from ColorKey in place,
// then makes and fills the texture. Null when the device makes no usable texture.
TTextureInfo* CreateKeyedTexture(TGfxDevice& Device, TBitmap& Bitmap, uint32_t ColorKey);

// Bits per pixel of the bitmap's store, with a 16-bit store whose red mask is 0x7C00 as 15.
int32_t BitmapBitsPerPixel(const TBitmap& Bitmap);

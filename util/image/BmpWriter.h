// Writes Windows bitmap files: the tile sheet tool and the tests' fixtures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TBitmap;

// The bitmap's store as it stands, uncompressed: its depth, colour table, row order and
// masks (a 40-byte header, with 12 bytes of masks when they are not the plain ones; a
// 108-byte V4 header when there is an alpha mask).
std::vector<uint8_t> EncodeBitmap(const TBitmap& Bitmap);

// 0xAARRGGBB pixels, top row first, as a bottom-up bitmap of 24 bits (alpha dropped) or 32
// bits (alpha kept in the fourth byte). Throws TImageError naming the file when the sizes do
// not fit the pixels, BitsPerPixel is neither 24 nor 32, or the file cannot be written.
void WriteBitmapFile(const std::string& FileName, std::span<const uint32_t> Pixels,
                     int32_t Width, int32_t Height, int32_t BitsPerPixel);

// Writes bytes to a file; throws TImageError naming the file on failure.
void WriteFileBytes(const std::string& FileName, std::span<const uint8_t> Bytes);

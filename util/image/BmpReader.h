// Reads Windows bitmap files into a TBitmap, keeping their stored depth, masks and palette.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "util/image/Bitmap.h"

class TImageSource;

// Accepts the core (12-byte), information (40), and V4/V5 (108/124) headers; 1, 4 and 8 bits
// with a colour table, 16 and 32 bits (plain or with colour masks), 24 bits; RLE8 and RLE4;
// bottom-up and top-down rows. Throws TImageError naming the file and the reason for
// anything else, for truncated data, bad offsets and sizes beyond MaxImageSide/MaxImagePixels.
TBitmap ReadBitmapFile(const std::string& FileName);

// The same on bytes already in memory; FileName only names them in errors.
TBitmap DecodeBitmap(std::span<const uint8_t> Bytes, const std::string& FileName);

// The same from any source. The headers are read first and checked; then only the colour
// table and the pixel data the header declares, each read once: uncompressed rows straight
// into the bitmap, RLE data up to its declared length or the most the image can need
// (LongestRleData in BmpRle.h). What lies elsewhere in the file is never read.
TBitmap DecodeBitmap(TImageSource& Source);

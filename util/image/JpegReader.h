// Decodes JPEG files through libjpeg into a 24-bit top-down TBitmap.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "util/image/Bitmap.h"

class TImageSource;

// Throws TImageError naming the file and libjpeg's reason for damaged or unsupported data
// (libjpeg's warnings about corrupt or missing data count as errors), and for images beyond
// MaxImageSide/MaxImagePixels, refused before the pixels are allocated.
TBitmap ReadJpegFile(const std::string& FileName);

// The same on bytes already in memory; FileName only names them in errors.
TBitmap DecodeJpeg(std::span<const uint8_t> Bytes, const std::string& FileName);

// The same from any source, read a buffer (16 KB) at a time as far as the decoder asks: the
// header first, checked, then the data up to the end of the image. Markers the decoder skips
// and anything after the image are never read.
TBitmap DecodeJpeg(TImageSource& Source);

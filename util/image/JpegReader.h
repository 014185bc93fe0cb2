// Decodes JPEG files through libjpeg into a 24-bit top-down TBitmap.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "util/image/Bitmap.h"

// Throws TImageError naming the file and libjpeg's reason for damaged or unsupported data
// (libjpeg's warnings about corrupt or missing data count as errors), and for images beyond
// MaxImageSide/MaxImagePixels, refused before the pixels are allocated.
TBitmap ReadJpegFile(const std::string& FileName);

// The same on bytes already in memory; FileName only names them in errors.
TBitmap DecodeJpeg(std::span<const uint8_t> Bytes, const std::string& FileName);

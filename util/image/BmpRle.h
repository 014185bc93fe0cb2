// Run-length decoding of RLE8 and RLE4 bitmap data into an 8- or 4-bit store.
#pragma once

#include <cstdint>
#include <span>
#include <string>

class TBitmap;

// Target is a zero-filled bottom-up store of the bitmap's size with 8 bits (RLE8) or
// 4 bits (RLE4); pixels the data skips stay index 0. Throws TImageError naming the file when
// the data runs out mid-command or a run, copy or move leaves the image.
void DecodeRle(std::span<const uint8_t> Data, TBitmap& Target, const std::string& FileName);

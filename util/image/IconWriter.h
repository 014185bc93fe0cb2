// Writes Windows icon files (.ico): one picture at several sizes, for the program's icon.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One square picture of an icon: Size x Size pixels, 0xAARRGGBB, top row first.
struct TIconImage {
  int32_t Size = 0;
  std::vector<uint32_t> Pixels;
};

// The icon file's bytes, the images in the given order. Sizes of 1 to 255 are stored as
// 32-bit bitmaps with a transparency mask, which every Windows reads; 256 as PNG, as
// Windows stores its large icons. Throws TImageError naming FileName when an image's size
// is outside 1..256 or does not fit its pixels, or there are no images.
std::vector<uint8_t> EncodeIcon(const std::string& FileName, std::span<const TIconImage> Images);

// Writes EncodeIcon's bytes; throws TImageError naming the file on failure.
void WriteIconFile(const std::string& FileName, std::span<const TIconImage> Images);

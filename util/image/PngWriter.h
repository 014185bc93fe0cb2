// Writes 32-bit pixels as a PNG file: captures and previews, no compression library needed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Pixels are 0xAARRGGBB, top row first, Width * Height of them. The file is RGB when every
// alpha is 255, RGBA otherwise. Throws TImageError naming the file when it cannot be written
// or the dimensions do not match the pixels.
void WritePngFile(const std::string& FileName, std::span<const uint32_t> Pixels, int32_t Width,
                  int32_t Height);

// The same file's bytes, for a container that embeds PNG images (an icon). The sizes must
// fit the pixels.
std::vector<uint8_t> EncodePng(std::span<const uint32_t> Pixels, int32_t Width, int32_t Height);

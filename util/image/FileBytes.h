// Reads a whole image file into memory, so that decoders check every read against its size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Files above this size are refused: no image the layer accepts needs more.
constexpr int64_t MaxImageFileBytes = int64_t{1} << 30;

// Throws TImageError naming the file when it cannot be opened or read, or is too large.
std::vector<uint8_t> ReadFileBytes(const std::string& FileName);

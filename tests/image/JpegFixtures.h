// Encodes small JPEG fixtures in the test with libjpeg's compressor.
#pragma once

#include <cstdint>
#include <vector>

// Rgb holds Width * Height * Components bytes, top row first; Components is 3 or 1.
std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& Rgb, int32_t Width, int32_t Height,
                                int32_t Components);

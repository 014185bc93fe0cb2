// Encodes small JPEG fixtures in the test with libjpeg's compressor, and decodes them with
// libjpeg directly, as the reference the reader's pixels must equal.
#pragma once

#include <cstdint>
#include <vector>

struct TJpegOptions {
  bool Progressive = false;
  // Every component at full resolution (4:4:4) instead of libjpeg's default 4:2:0.
  bool FullChroma = false;
};

// Rgb holds Width * Height * Components bytes, top row first; Components is 3 or 1.
std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& Rgb, int32_t Width, int32_t Height,
                                int32_t Components, TJpegOptions Options = {});

// libjpeg's own output for valid data: one grey byte or red, green, blue per pixel, top row
// first.
std::vector<uint8_t> DecodeJpegReference(const std::vector<uint8_t>& Jpeg);

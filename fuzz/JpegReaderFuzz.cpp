// libFuzzer harness: arbitrary bytes through the JPEG reader (libjpeg underneath).
#include <cstddef>
#include <cstdint>
#include <span>

#include "util/image/Bitmap.h"
#include "util/image/ImageError.h"
#include "util/image/JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    TBitmap Bitmap = DecodeJpeg(std::span<const uint8_t>(Data, Size), "fuzz.jpg");
    Bitmap.ConvertTo32Bits();
  } catch (const TImageError&) {
    // A refused file is a correct answer; only crashes, leaks and undefined behaviour count.
  }
  return 0;
}

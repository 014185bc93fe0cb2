// libFuzzer harness: arbitrary bytes through the bitmap reader and the 32-bit conversion.
#include <cstddef>
#include <cstdint>
#include <span>

#include "util/image/Bitmap.h"
#include "util/image/BmpReader.h"
#include "util/image/ImageError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  try {
    TBitmap Bitmap = DecodeBitmap(std::span<const uint8_t>(Data, Size), "fuzz.bmp");
    Bitmap.ConvertTo32Bits();
  } catch (const TImageError&) {
    // A refused file is a correct answer; only crashes, leaks and undefined behaviour count.
  }
  return 0;
}

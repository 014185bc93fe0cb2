// The JPEG reader of the browser build, which reads no JPEG: the page's tile sheet is a
// bitmap, and leaving libjpeg out keeps about 110 KB out of every visitor's download.
#include "util/image/JpegReader.h"

#include "util/image/ImageError.h"
#include "util/image/ImageSource.h"

namespace {
constexpr char Refusal[] = "a JPEG image, which the browser build does not read";
}  // namespace

TBitmap ReadJpegFile(const std::string& FileName) { throw TImageError(FileName, Refusal); }

TBitmap DecodeJpeg(std::span<const uint8_t>, const std::string& FileName) {
  throw TImageError(FileName, Refusal);
}

TBitmap DecodeJpeg(TImageSource& Source) { throw TImageError(Source.FileName(), Refusal); }

// The browser build's image layer reads no JPEG: a .jpg is refused with the file's name and
// the reason, as any unreadable image is, and never decoded.
#include "util/image/JpegReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "util/image/ImageError.h"

namespace {

constexpr char Reason[] = "a JPEG image, which the browser build does not read";

TEST(BrowserJpeg, FilesAndBytesAreRefusedNamingTheFile) {
  // A valid start of a JPEG: the refusal does not depend on what the bytes hold.
  const std::vector<uint8_t> Bytes{0xFF, 0xD8, 0xFF, 0xE0};
  try {
    DecodeJpeg(Bytes, "in/tiles.jpg");
    FAIL() << "decoded";
  } catch (const TImageError& Error) {
    EXPECT_EQ(std::string(Error.what()), std::string("in/tiles.jpg: ") + Reason);
  }
  try {
    ReadJpegFile("./tiles.jpg");
    FAIL() << "read";
  } catch (const TImageError& Error) {
    EXPECT_EQ(std::string(Error.what()), std::string("./tiles.jpg: ") + Reason);
  }
}

}  // namespace

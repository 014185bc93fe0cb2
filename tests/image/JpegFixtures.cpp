/*
 * Compresses raw pixels to a JPEG in memory, one row at a time, and returns the bytes as a vector.
 */
#include "tests/image/JpegFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& Rgb, int32_t Width, int32_t Height,
                                int32_t Components) {
  // Valid input only: libjpeg's default error handler ending the test run is acceptable here.
  jpeg_compress_struct Info;
  jpeg_error_mgr Errors;
  Info.err = jpeg_std_error(&Errors);
  jpeg_create_compress(&Info);
  unsigned char* Out = nullptr;
  unsigned long Size = 0;
  jpeg_mem_dest(&Info, &Out, &Size);
  Info.image_width = static_cast<JDIMENSION>(Width);
  Info.image_height = static_cast<JDIMENSION>(Height);
  Info.input_components = Components;
  Info.in_color_space = Components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults depend on the input colour space, so that must be set first; the quality then
  // adjusts the default tables.
  jpeg_set_defaults(&Info);
  jpeg_set_quality(&Info, 95, TRUE);
  jpeg_start_compress(&Info, TRUE);
  while (Info.next_scanline < Info.image_height) {
    JSAMPROW Row = const_cast<JSAMPROW>(Rgb.data() + Info.next_scanline * static_cast<size_t>(Width * Components));
    jpeg_write_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_compress(&Info);
  // Finishing the compression flushes the last bytes and sets Out and Size, so the copy comes
  // after it. libjpeg leaves the buffer to the caller, hence the free.
  std::vector<uint8_t> Bytes(Out, Out + Size);
  jpeg_destroy_compress(&Info);
  std::free(Out);
  return Bytes;
}

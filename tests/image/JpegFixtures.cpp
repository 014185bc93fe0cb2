/*
 * Turns raw pixels into JPEG bytes and back through libjpeg, entirely in memory. Each function
 * follows the library's fixed order: error handler, create, attach the buffer, set up or read the
 * header, start, pass rows one at a time, finish, destroy.
 */
#include "tests/image/JpegFixtures.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& Rgb, int32_t Width, int32_t Height,
                                int32_t Components, TJpegOptions Options) {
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
  jpeg_set_defaults(&Info);
  jpeg_set_quality(&Info, 95, TRUE);
  // Must follow jpeg_set_defaults, which fills in the component count and sampling factors changed
  // here.
  if (Options.FullChroma)
    for (int I = 0; I < Info.num_components; ++I)
      Info.comp_info[I].h_samp_factor = Info.comp_info[I].v_samp_factor = 1;
  if (Options.Progressive) jpeg_simple_progression(&Info);
  jpeg_start_compress(&Info, TRUE);
  // The library advances next_scanline as it takes rows, which is what ends this loop.
  while (Info.next_scanline < Info.image_height) {
    JSAMPROW Row = const_cast<JSAMPROW>(Rgb.data() + Info.next_scanline * static_cast<size_t>(Width * Components));
    jpeg_write_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_compress(&Info);
  // Copied before the free below: jpeg_mem_dest allocated Out, and destroying Info does not
  // release it.
  std::vector<uint8_t> Bytes(Out, Out + Size);
  jpeg_destroy_compress(&Info);
  std::free(Out);
  return Bytes;
}

std::vector<uint8_t> DecodeJpegReference(const std::vector<uint8_t>& Jpeg) {
  jpeg_decompress_struct Info;
  jpeg_error_mgr Errors;
  Info.err = jpeg_std_error(&Errors);
  jpeg_create_decompress(&Info);
  jpeg_mem_src(&Info, Jpeg.data(), static_cast<unsigned long>(Jpeg.size()));
  jpeg_read_header(&Info, TRUE);
  jpeg_start_decompress(&Info);
  // Known only after jpeg_start_decompress has set the output size.
  const size_t Stride = static_cast<size_t>(Info.output_width) * Info.output_components;
  std::vector<uint8_t> Out(Stride * Info.output_height);
  while (Info.output_scanline < Info.output_height) {
    JSAMPROW Row = Out.data() + Info.output_scanline * Stride;
    jpeg_read_scanlines(&Info, &Row, 1);
  }
  jpeg_finish_decompress(&Info);
  jpeg_destroy_decompress(&Info);
  return Out;
}

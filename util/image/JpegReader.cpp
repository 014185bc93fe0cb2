#include "util/image/JpegReader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <utility>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
// After jpeglib.h, which it needs: the warning the stream source raises at the end of data.
#include <jerror.h>

#include "util/image/FileSource.h"
#include "util/image/ImageError.h"
#include "util/image/ImageSource.h"

namespace {

// Coefficients of three full-resolution components, 2 bytes each, with room for padding.
constexpr long MaxDecoderMemory = static_cast<long>(MaxImagePixels * 3 * 2 + (8 << 20));

// libjpeg reports fatal errors through error_exit, which must not return. We leave through
// longjmp back into the small C-style functions below; they hold no C++ object with a
// destructor, so nothing is skipped. The decompressor itself is freed by TJpegSession.
struct TJpegState {
  jpeg_decompress_struct Info;
  jpeg_error_mgr Errors;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// libjpeg's input: the source's bytes, a buffer at a time, so that no more of the file is
// held than one buffer and no more read than the decoder asks for (skipped markers are
// passed over unread). Public is the first member: libjpeg hands back its address.
struct TStreamSource {
  jpeg_source_mgr Public;
  TImageSource* Source;
  TJpegState* State;
  uint64_t Next;  // the file offset after the bytes handed to libjpeg
  std::vector<uint8_t> Buffer;
  // Why the file itself could not be read (not a fault of its data), raised again once out
  // of libjpeg.
  std::exception_ptr ReadError;
};
constexpr size_t StreamBufferBytes = size_t{16} << 10;
// What libjpeg's own readers insert at the end of the data: a marker that ends the image.
const JOCTET FakeEndOfImage[2] = {0xFF, JPEG_EOI};

TStreamSource* StreamOf(j_decompress_ptr Info) {
  return reinterpret_cast<TStreamSource*>(Info->src);
}

TJpegState* StateOf(j_common_ptr Info) {
  // Info is the first member of TJpegState (standard layout), as client_data points to it.
  return static_cast<TJpegState*>(Info->client_data);
}

void ExitOnError(j_common_ptr Info) {
  TJpegState* State = StateOf(Info);
  Info->err->format_message(Info, State->Message);
  std::longjmp(State->Jump, 1);
}

// Warnings (level -1) mean corrupt or missing data: treated as errors. Trace messages are
// dropped instead of going to stderr.
void EmitMessage(j_common_ptr Info, int Level) {
  if (Level < 0) ExitOnError(Info);
}

// Reads the next buffer; false, with the error kept, when the file cannot be read. The
// exception stops here, inside this C++ frame, never crossing libjpeg's.
bool RefillBuffer(TStreamSource* Stream, size_t& Got) {
  const uint64_t Left = Stream->Source->Size() - Stream->Next;
  Got = static_cast<size_t>(std::min<uint64_t>(Left, Stream->Buffer.size()));
  try {
    Stream->Source->Read(Stream->Next, std::span(Stream->Buffer).first(Got));
  } catch (...) {
    Stream->ReadError = std::current_exception();
    return false;
  }
  Stream->Next += Got;
  return true;
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr Info) {
  TStreamSource* Stream = StreamOf(Info);
  size_t Got = 0;
  if (!RefillBuffer(Stream, Got)) std::longjmp(Stream->State->Jump, 1);
  if (Got == 0) {
    // The data ended before the image: a warning (an error here, see EmitMessage), then the
    // end marker libjpeg's own readers give, should a warning ever let it go on.
    WARNMS(Info, JWRN_JPEG_EOF);
    Stream->Public.next_input_byte = FakeEndOfImage;
    Stream->Public.bytes_in_buffer = sizeof FakeEndOfImage;
    return TRUE;
  }
  Stream->Public.next_input_byte = Stream->Buffer.data();
  Stream->Public.bytes_in_buffer = Got;
  return TRUE;
}

void SkipInput(j_decompress_ptr Info, long Count) {
  if (Count <= 0) return;
  TStreamSource* Stream = StreamOf(Info);
  const uint64_t Skip = static_cast<uint64_t>(Count);
  if (Skip <= Stream->Public.bytes_in_buffer) {
    Stream->Public.next_input_byte += Skip;
    Stream->Public.bytes_in_buffer -= Skip;
    return;
  }
  // Past the buffer: the bytes between are never read. A skip past the end leaves the next
  // fill to report the end of the data.
  const uint64_t Beyond = Skip - Stream->Public.bytes_in_buffer;
  Stream->Next += std::min<uint64_t>(Beyond, Stream->Source->Size() - Stream->Next);
  Stream->Public.bytes_in_buffer = 0;
}

bool CreateC(TJpegState* State) {
  if (setjmp(State->Jump) != 0) return false;
  jpeg_create_decompress(&State->Info);
  return true;
}

bool ReadHeaderC(TJpegState* State, TStreamSource* Stream) {
  if (setjmp(State->Jump) != 0) return false;
  State->Info.src = &Stream->Public;
  jpeg_read_header(&State->Info, TRUE);
  return true;
}

bool StartC(TJpegState* State) {
  if (setjmp(State->Jump) != 0) return false;
  jpeg_start_decompress(&State->Info);
  return true;
}

bool ReadFirstRowC(TJpegState* State, uint8_t* Row) {
  if (setjmp(State->Jump) != 0) return false;
  JSAMPROW Target = Row;
  while (State->Info.output_scanline == 0) jpeg_read_scanlines(&State->Info, &Target, 1);
  return true;
}

// Rows land top-down, Stride bytes apart, as the output colour space leaves them; those
// already read are skipped.
bool ReadRowsC(TJpegState* State, uint8_t* First, size_t Stride) {
  if (setjmp(State->Jump) != 0) return false;
  while (State->Info.output_scanline < State->Info.output_height) {
    JSAMPROW Row = First + State->Info.output_scanline * Stride;
    jpeg_read_scanlines(&State->Info, &Row, 1);
  }
  jpeg_finish_decompress(&State->Info);
  return true;
}

// Owns the decompressor from creation to jpeg_destroy_decompress, on every path.
class TJpegSession {
public:
  TJpegSession() {
    State.Info.err = jpeg_std_error(&State.Errors);
    State.Errors.error_exit = ExitOnError;
    State.Errors.emit_message = EmitMessage;
    State.Message[0] = '\0';
    State.Info.client_data = &State;
    Created = CreateC(&State);
    // jpeg_create_decompress clears the record; the hooks above must survive it.
    State.Info.err = &State.Errors;
    State.Info.client_data = &State;
    // The whole-image buffers (progressive and multi-scan files keep every coefficient) are
    // held to what the largest accepted image needs; with no backing store, a file asking
    // for more fails instead of allocating it.
    if (Created) State.Info.mem->max_memory_to_use = MaxDecoderMemory;
  }
  // Safe also after a failed creation: libjpeg frees only what its memory manager holds.
  ~TJpegSession() { jpeg_destroy_decompress(&State.Info); }
  TJpegSession(const TJpegSession&) = delete;
  TJpegSession& operator=(const TJpegSession&) = delete;

  TJpegState State{};
  bool Created = false;
};

}  // namespace

TBitmap DecodeJpeg(TImageSource& Source) {
  const std::string& FileName = Source.FileName();
  if (Source.Size() == 0) throw TImageError(FileName, "empty JPEG file");
  TJpegSession Session;
  TJpegState& State = Session.State;
  if (!Session.Created) throw TImageError(FileName, "cannot start the JPEG decoder");
  TStreamSource Stream{};
  Stream.Public.init_source = InitSource;
  Stream.Public.fill_input_buffer = FillInput;
  Stream.Public.skip_input_data = SkipInput;
  Stream.Public.resync_to_restart = jpeg_resync_to_restart;
  Stream.Public.term_source = TermSource;
  Stream.Source = &Source;
  Stream.State = &State;
  Stream.Buffer.resize(static_cast<size_t>(std::min<uint64_t>(Source.Size(), StreamBufferBytes)));
  auto Fail = [&](const char* Stage) {
    if (Stream.ReadError) std::rethrow_exception(Stream.ReadError);
    throw TImageError(FileName, std::string("corrupt JPEG data (") + Stage + "): " + State.Message);
  };
  if (!ReadHeaderC(&State, &Stream)) Fail("header");

  const uint64_t Width = State.Info.image_width, Height = State.Info.image_height;
  if (Width == 0 || Height == 0)
    throw TImageError(FileName, "bad header: image size " + std::to_string(Width) + " x " +
                                    std::to_string(Height));
  if (!IsImageSizeAllowed(static_cast<int64_t>(Width), static_cast<int64_t>(Height)))
    throw TImageError(FileName, TooLargeReason(static_cast<int64_t>(Width),
                                               static_cast<int64_t>(Height)));
  const bool Gray = State.Info.jpeg_color_space == JCS_GRAYSCALE;
  if (!Gray && State.Info.num_components != 3)
    throw TImageError(FileName, "unsupported JPEG colour space (" +
                                    std::to_string(State.Info.num_components) + " components)");
  State.Info.out_color_space = Gray ? JCS_GRAYSCALE : JCS_RGB;
  State.Info.scale_num = 1;
  State.Info.scale_denom = 1;
  if (!StartC(&State)) Fail("start");
  if (State.Info.output_width != Width || State.Info.output_height != Height)
    throw TImageError(FileName, "JPEG decoder changed the image size");

  // One row is decoded before the store is made, so that a file which claims a large image
  // and holds no data for it fails before the allocation.
  std::vector<uint8_t> FirstRow(static_cast<size_t>(Width) * 3);
  if (!ReadFirstRowC(&State, FirstRow.data())) Fail("pixels");
  TBitmap Bitmap(static_cast<int32_t>(Width), static_cast<int32_t>(Height), 24, false);
  std::memcpy(Bitmap.ScanLine(0), FirstRow.data(), FirstRow.size());
  FirstRow = {};
  // The decoder writes RGB (or one gray byte) per pixel into the 24-bit rows; the pass below
  // turns that into the store's blue, green, red order in place.
  if (!ReadRowsC(&State, Bitmap.ScanLine(0), static_cast<size_t>(Bitmap.Stride())))
    Fail("pixels");

  const size_t W = static_cast<size_t>(Width);
  for (int32_t Row = 0; Row < Bitmap.Height(); ++Row) {
    uint8_t* P = Bitmap.ScanLine(Row);
    if (Gray) {
      // Right to left, so that no gray byte is overwritten before it is read.
      for (size_t X = W; X-- > 0;) P[X * 3] = P[X * 3 + 1] = P[X * 3 + 2] = P[X];
    } else {
      for (size_t X = 0; X < W; ++X) std::swap(P[X * 3], P[X * 3 + 2]);
    }
  }
  return Bitmap;
}

TBitmap DecodeJpeg(std::span<const uint8_t> Bytes, const std::string& FileName) {
  TMemorySource Source(Bytes, FileName);
  return DecodeJpeg(Source);
}

TBitmap ReadJpegFile(const std::string& FileName) {
  TFileSource Source(FileName);
  return DecodeJpeg(Source);
}

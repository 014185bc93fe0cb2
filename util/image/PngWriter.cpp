/*
 * Turns 0xAARRGGBB pixels into a complete PNG in memory and, on request, writes it to disk. The
 * encoder flattens the pixels into filtered rows, wraps them in an uncompressed zlib stream and
 * frames the result as chunks. Two checksums are involved: Adler-32 closes the zlib stream over
 * the raw rows, and CRC-32 closes each chunk.
 */
#include "util/image/PngWriter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <fstream>
#include <vector>

#include "util/image/ImageError.h"

namespace {

constexpr std::array<uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// A stored deflate block carries at most 65535 bytes.
constexpr size_t MaxStoredBlock = 65535;

// Entry N is the remainder left after shifting the byte N through the reflected CRC-32 polynomial,
// so Crc32 can do one lookup per byte instead of eight shifts.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> Table{};
  for (uint32_t N = 0; N < 256; ++N) {
    uint32_t C = N;
    for (int K = 0; K < 8; ++K) C = (C & 1u) ? 0xEDB88320u ^ (C >> 1) : C >> 1;
    Table[N] = C;
  }
  return Table;
}

uint32_t Crc32(std::span<const uint8_t> Bytes) {
  static const std::array<uint32_t, 256> Table = MakeCrcTable();
  // Starting from all ones makes leading zero bytes count; the final inversion belongs to the same
  // CRC definition.
  uint32_t C = 0xFFFFFFFFu;
  for (uint8_t B : Bytes) C = Table[(C ^ B) & 0xFFu] ^ (C >> 8);
  return C ^ 0xFFFFFFFFu;
}

uint32_t Adler32(std::span<const uint8_t> Bytes) {
  constexpr uint32_t Modulus = 65521;
  uint32_t A = 1, B = 0;
  for (uint8_t Byte : Bytes) {
    // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half. Bytes 1, 2
    // give A = 2 then 4, B = 2 then 6: 0x00060004.
    A = (A + Byte) % Modulus;
    B = (B + A) % Modulus;
  }
  return (B << 16) | A;
}

void PutBigEndian32(std::vector<uint8_t>& Out, uint32_t V) {
  Out.push_back(static_cast<uint8_t>(V >> 24));
  Out.push_back(static_cast<uint8_t>(V >> 16));
  Out.push_back(static_cast<uint8_t>(V >> 8));
  Out.push_back(static_cast<uint8_t>(V));
}

// Length, type, data, then the CRC over type and data.
void PutChunk(std::vector<uint8_t>& Out, const char (&Type)[5], std::span<const uint8_t> Data) {
  // The length counts the data alone, without type or CRC.
  PutBigEndian32(Out, static_cast<uint32_t>(Data.size()));
  const size_t TypeStart = Out.size();
  // Type + 4 leaves out the literal's terminating zero.
  Out.insert(Out.end(), Type, Type + 4);
  Out.insert(Out.end(), Data.begin(), Data.end());
  PutBigEndian32(Out, Crc32(std::span<const uint8_t>(Out).subspan(TypeStart)));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<uint8_t> MakeStoredZlib(std::span<const uint8_t> Raw) {
  std::vector<uint8_t> Out;
  // Five header bytes per full block; the 16 covers a last partial block's header, the two zlib
  // bytes and the checksum.
  Out.reserve(Raw.size() + Raw.size() / MaxStoredBlock * 5 + 16);
  Out.push_back(0x78);  // deflate, 32 KB window
  Out.push_back(0x01);  // no preset dictionary, lowest level; 0x7801 is a multiple of 31
  size_t Pos = 0;
  // Runs at least once, so empty input still gets its final block. 70000 bytes become blocks of
  // 65535 and 4465.
  do {
    const size_t Len = std::min(MaxStoredBlock, Raw.size() - Pos);
    const bool Last = Pos + Len == Raw.size();
    Out.push_back(Last ? 1 : 0);  // BFINAL, BTYPE 00
    // Deflate wants the length low byte first, then its complement: 4465 (0x1171) gives 71 11 8E
    // EE.
    Out.push_back(static_cast<uint8_t>(Len));
    Out.push_back(static_cast<uint8_t>(Len >> 8));
    Out.push_back(static_cast<uint8_t>(~Len));
    Out.push_back(static_cast<uint8_t>(~Len >> 8));
    Out.insert(Out.end(), Raw.begin() + static_cast<ptrdiff_t>(Pos),
               Raw.begin() + static_cast<ptrdiff_t>(Pos + Len));
    Pos += Len;
  } while (Pos < Raw.size());
  PutBigEndian32(Out, Adler32(Raw));
  return Out;
}

}  // namespace

std::vector<uint8_t> EncodePng(std::span<const uint32_t> Pixels, int32_t Width, int32_t Height) {
  assert(Width > 0 && Height > 0 &&
         static_cast<uint64_t>(Width) * static_cast<uint64_t>(Height) == Pixels.size());
  bool HasAlpha = false;
  // A single pixel that is not opaque switches the whole image to four channels.
  for (uint32_t P : Pixels)
    if ((P >> 24) != 0xFFu) {
      HasAlpha = true;
      break;
    }
  const size_t Channels = HasAlpha ? 4 : 3;
  const size_t W = static_cast<size_t>(Width);
  const size_t H = static_cast<size_t>(Height);

  // Each row starts with filter type 0 (none).
  std::vector<uint8_t> Raw;
  Raw.reserve(H * (1 + W * Channels));
  for (size_t Y = 0; Y < H; ++Y) {
    Raw.push_back(0);
    for (size_t X = 0; X < W; ++X) {
      const uint32_t P = Pixels[Y * W + X];
      Raw.push_back(static_cast<uint8_t>(P >> 16));
      Raw.push_back(static_cast<uint8_t>(P >> 8));
      Raw.push_back(static_cast<uint8_t>(P));
      if (HasAlpha) Raw.push_back(static_cast<uint8_t>(P >> 24));
    }
  }

  std::vector<uint8_t> Header;
  PutBigEndian32(Header, static_cast<uint32_t>(Width));
  PutBigEndian32(Header, static_cast<uint32_t>(Height));
  Header.push_back(8);                   // bits per channel
  Header.push_back(HasAlpha ? 6 : 2);    // colour type: RGBA or RGB
  Header.push_back(0);                   // compression: deflate
  Header.push_back(0);                   // filter method
  Header.push_back(0);                   // no interlace

  // The signature comes first, IHDR must lead the chunks and IEND must close them.
  std::vector<uint8_t> File(PngSignature.begin(), PngSignature.end());
  PutChunk(File, "IHDR", Header);
  PutChunk(File, "IDAT", MakeStoredZlib(Raw));
  PutChunk(File, "IEND", {});

  return File;
}

void WritePngFile(const std::string& FileName, std::span<const uint32_t> Pixels, int32_t Width,
                  int32_t Height) {
  // Checked here as well because the assert in EncodePng vanishes under NDEBUG. The 64-bit product
  // cannot overflow.
  if (Width <= 0 || Height <= 0 ||
      static_cast<uint64_t>(Width) * static_cast<uint64_t>(Height) != Pixels.size())
    throw TImageError(FileName, "image dimensions do not match the pixel count");
  // Encoding comes before opening, which truncates, so a failed encoding leaves an existing file
  // untouched.
  const std::vector<uint8_t> File = EncodePng(Pixels, Width, Height);
  std::ofstream Out(FileName, std::ios::binary | std::ios::trunc);
  if (!Out) throw TImageError(FileName, "cannot open the file for writing");
  Out.write(reinterpret_cast<const char*>(File.data()), static_cast<std::streamsize>(File.size()));
  // Closing flushes the buffer, so the test after it also catches late write errors.
  Out.close();
  if (!Out) throw TImageError(FileName, "cannot write the file");
}

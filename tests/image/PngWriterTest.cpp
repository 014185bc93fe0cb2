// The PNG writer: a file that a reader of stored deflate blocks decodes to the same pixels,
// with correct chunk lengths and CRCs, and errors that name the file.
#include "util/image/PngWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/image/ImageTestSupport.h"
#include "util/image/ImageError.h"

namespace {

// Reads four bytes with the most significant first, the order PNG uses for lengths, sizes and
// CRCs. at() turns an offset past the end into an exception, which fails the test instead of
// reading stray memory.
uint32_t BigEndian32(const std::vector<uint8_t>& B, size_t At) {
  return uint32_t{B.at(At)} << 24 | uint32_t{B.at(At + 1)} << 16 | uint32_t{B.at(At + 2)} << 8 | B.at(At + 3);
}

// Bitwise CRC-32, written independently of the writer's table.
uint32_t SlowCrc(const uint8_t* P, size_t N) {
  uint32_t C = 0xFFFFFFFFu;
  for (size_t I = 0; I < N; ++I) {
    C ^= P[I];
    // 0u - (C & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // xored in only when a one bit is shifted out.
    for (int K = 0; K < 8; ++K) C = (C >> 1) ^ (0xEDB88320u & (0u - (C & 1u)));
  }
  return ~C;
}

// Pixels hold 0xAARRGGBB values, row by row from the top, so they compare directly with the vector
// handed to WritePngFile.
struct TDecodedPng {
  int32_t Width = 0, Height = 0, ColorType = 0;
  std::vector<uint32_t> Pixels;
};

// Parses the chunks, checks each CRC, inflates stored blocks only, checks Adler-32.
TDecodedPng DecodeStoredPng(const std::vector<uint8_t>& F) {
  TDecodedPng Out;
  const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  EXPECT_TRUE(std::equal(Signature, Signature + 8, F.begin()));
  std::vector<uint8_t> Zlib;
  size_t At = 8;
  bool SawEnd = false;
  // A chunk has 12 bytes besides its data: length, type and CRC, 4 each. The loop ends when fewer
  // than that remain, and the later check of At against the file size catches trailing bytes.
  while (At + 12 <= F.size()) {
    const uint32_t Length = BigEndian32(F, At);
    const std::string Type(F.begin() + static_cast<ptrdiff_t>(At + 4), F.begin() + static_cast<ptrdiff_t>(At + 8));
    EXPECT_LE(At + 12 + Length, F.size());
    // The CRC covers the type and the data but not the length field, hence the start at At + 4 and
    // the 4 extra bytes.
    EXPECT_EQ(SlowCrc(F.data() + At + 4, Length + 4), BigEndian32(F, At + 8 + Length)) << Type;
    if (Type == "IHDR") {
      EXPECT_EQ(Length, 13u);
      Out.Width = static_cast<int32_t>(BigEndian32(F, At + 8));
      Out.Height = static_cast<int32_t>(BigEndian32(F, At + 12));
      EXPECT_EQ(F[At + 16], 8);
      Out.ColorType = F[At + 17];
    } else if (Type == "IDAT") {
      // The data of successive IDAT chunks forms one zlib stream, so it is joined before anything
      // is decoded.
      Zlib.insert(Zlib.end(), F.begin() + static_cast<ptrdiff_t>(At + 8), F.begin() + static_cast<ptrdiff_t>(At + 8 + Length));
    } else if (Type == "IEND") {
      SawEnd = true;
    }
    At += 12 + Length;
  }
  EXPECT_TRUE(SawEnd);
  EXPECT_EQ(At, F.size());
  // The two zlib header bytes, read as one big-endian number, must be a multiple of 31: 0x78 0x01
  // is 30721, or 31 * 991.
  EXPECT_EQ((Zlib.at(0) * 256 + Zlib.at(1)) % 31, 0);
  std::vector<uint8_t> Raw;
  size_t Z = 2;
  for (bool Last = false; !Last;) {
    // Bit 0 marks the last block and the next two bits give its type. A stored block's header is
    // padded to a whole byte and its data is whole bytes, so each block starts at a byte boundary
    // and Z can count bytes.
    Last = Zlib.at(Z) & 1;
    EXPECT_EQ((Zlib.at(Z) >> 1) & 3, 0) << "not a stored block";
    const uint32_t Len = Zlib.at(Z + 1) | Zlib.at(Z + 2) << 8;
    const uint32_t NLen = Zlib.at(Z + 3) | Zlib.at(Z + 4) << 8;
    EXPECT_EQ(Len ^ 0xFFFFu, NLen);
    Raw.insert(Raw.end(), Zlib.begin() + static_cast<ptrdiff_t>(Z + 5), Zlib.begin() + static_cast<ptrdiff_t>(Z + 5 + Len));
    Z += 5 + Len;
  }
  uint32_t A = 1, B = 0;
  // The comma keeps the order Adler-32 needs: B adds the A that already includes this byte.
  for (uint8_t Byte : Raw) A = (A + Byte) % 65521, B = (B + A) % 65521;
  EXPECT_EQ(BigEndian32(Zlib, Z), B << 16 | A);
  EXPECT_EQ(Z + 4, Zlib.size());

  const size_t Channels = Out.ColorType == 6 ? 4 : 3;
  // Each row is preceded by one filter byte. A 3 x 2 RGB image has rows of 1 + 9 bytes, 20 in all.
  const size_t RowBytes = 1 + static_cast<size_t>(Out.Width) * Channels;
  EXPECT_EQ(Raw.size(), RowBytes * static_cast<size_t>(Out.Height));
  // The size check above does not stop the test, so the second condition keeps short data from
  // being read past its end.
  for (size_t Row = 0; Row < static_cast<size_t>(Out.Height) && (Row + 1) * RowBytes <= Raw.size(); ++Row) {
    EXPECT_EQ(Raw[Row * RowBytes], 0) << "filter";
    for (size_t X = 0; X < static_cast<size_t>(Out.Width); ++X) {
      const uint8_t* P = &Raw[Row * RowBytes + 1 + X * Channels];
      const uint32_t Alpha = Channels == 4 ? P[3] : 0xFF;
      Out.Pixels.push_back(Alpha << 24 | uint32_t{P[0]} << 16 | uint32_t{P[1]} << 8 | P[2]);
    }
  }
  return Out;
}

std::vector<uint8_t> ReadAll(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

TEST(PngWriter, RoundTripsOpaqueAndTranslucentImages) {
  TTempDir Dir;
  // With filter bytes, 200 x 120 RGBA is 120 * 801 = 96120 bytes, and 300 x 100 RGB is 100 * 901 =
  // 90100, so both image kinds cross a block boundary.
  struct TCase {
    int32_t Width, Height;
    bool Translucent;
  };
  // 200 x 120 RGBA needs more than one 65535-byte stored block.
  for (const TCase& C : {TCase{3, 2, false}, TCase{5, 1, true}, TCase{200, 120, true}, TCase{300, 100, false}}) {
    SCOPED_TRACE(testing::Message() << C.Width << "x" << C.Height);
    std::vector<uint32_t> Pixels;
    for (int32_t I = 0; I < C.Width * C.Height; ++I)
      Pixels.push_back((C.Translucent ? static_cast<uint32_t>(I * 7) << 24 : 0xFF000000u) | static_cast<uint32_t>(I * 2654435761u >> 8));
    const std::string Name = Dir.File("out.png");
    WritePngFile(Name, Pixels, C.Width, C.Height);
    const TDecodedPng Png = DecodeStoredPng(ReadAll(Name));
    EXPECT_EQ(Png.Width, C.Width);
    EXPECT_EQ(Png.Height, C.Height);
    // WritePngFile gets no alpha flag, so the colour type has to follow from the pixels: 6 is
    // RGBA, 2 is RGB.
    EXPECT_EQ(Png.ColorType, C.Translucent ? 6 : 2);
    EXPECT_EQ(Png.Pixels, Pixels);
  }
}

TEST(PngWriter, ErrorsNameTheFile) {
  // Four pixels fit 2 x 2, so the first case can fail only on its path. The second would need six
  // pixels, and the third has an empty size.
  const std::vector<uint32_t> Pixels(4, 0xFF000000u);
  for (auto [Name, Width, Height] : {std::tuple{"/nonexistent-dir/x.png", 2, 2}, {"sizes.png", 3, 2}, {"zero.png", 0, 0}}) {
    SCOPED_TRACE(Name);
    try {
      WritePngFile(Name, Pixels, Width, Height);
      FAIL() << "no error";
    } catch (const TImageError& E) {
      EXPECT_EQ(std::string(E.what()).rfind(std::string(Name) + ": ", 0), 0u) << E.what();
    }
  }
}

}  // namespace

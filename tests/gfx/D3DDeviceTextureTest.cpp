// TD3DDevice textures: surface sizes from the capabilities, records, and every conversion of
// WritePixels, read back from the recording texture's surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "tests/gfx/D3DDeviceFixture.h"

namespace {

using TTexts = std::vector<std::string>;
// Short names that keep the table below readable. These two bits change the surface size in the
// cases below and can be combined with |.
constexpr DWORD Pow2 = D3DPTEXTURECAPS_POW2;
constexpr DWORD SquareOnly = D3DPTEXTURECAPS_SQUAREONLY;

// Width and Height are the image size asked for; TexWidth and TexHeight are the surface size
// expected for it under Caps.
struct TSizeCase {
  const char* Name;
  DWORD Caps;
  int32_t Width, Height;
  int32_t TexWidth, TexHeight;
};

void PrintTo(const TSizeCase& Case, std::ostream* Out) { *Out << Case.Name; }

// With Pow2, 100 x 50 grows to 128 x 64, and adding SquareOnly stretches the shorter edge to 128.
// SquareOnly alone gives 100 x 100, the larger edge with no rounding. Pow2 rounding starts at 4,
// so edges of 3, 1 and 0 become 4. An edge that is already a power of two stays, 128 to 128, while
// 129 goes to 256. The conditional bit on its own changes nothing.
const std::vector<TSizeCase> SizeCases{
    {"Free", 0, 100, 50, 100, 50},
    {"Pow2", Pow2, 100, 50, 128, 64},
    {"Pow2Square", Pow2 | SquareOnly, 100, 50, 128, 128},
    {"Square", SquareOnly, 100, 50, 100, 100},
    {"Pow2Tiny", Pow2, 3, 1, 4, 4},
    {"Pow2Empty", Pow2, 0, 0, 4, 4},
    {"Pow2Exact", Pow2, 128, 129, 128, 256},
    {"NonPow2Conditional", D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 100, 50, 100, 50},
};

class TTextureSizeTest : public TRecordedDeviceTest,
                         public ::testing::WithParamInterface<TSizeCase> {};

TEST_P(TTextureSizeTest, SurfaceFollowsTheCapabilities) {
  const TSizeCase& Case = GetParam();
  MakeReadyDevice();
  // Changing the capabilities after set-up works because CreateTexture queries them itself, as the
  // GetDeviceCaps entry in the expected log shows, and does not rely on what Initialize read.
  Recorder.Config().TextureCaps = Case.Caps;
  TTextureInfo* Info = Device->CreateTexture(Case.Width, Case.Height);
  ASSERT_NE(Info, nullptr);
  EXPECT_EQ(Recorder.Texts(),
            (TTexts{"GetDeviceCaps(caps)",
                    "CreateTexture(" + std::to_string(Case.TexWidth) + ", " +
                        std::to_string(Case.TexHeight) + ", 0, 0, 21, 1, out, null)"}));
  EXPECT_EQ(Info->Width, Case.Width);
  EXPECT_EQ(Info->Height, Case.Height);
  EXPECT_EQ(Info->TexWidth, Case.TexWidth);
  EXPECT_EQ(Info->TexHeight, Case.TexHeight);
  EXPECT_EQ(Info->Format, 21u);
  const TRecordingTexture9* Texture = Recorder.FindTexture(Info->Texture.Get());
  ASSERT_NE(Texture, nullptr);
  EXPECT_EQ(Texture->Width(), static_cast<UINT>(Case.TexWidth));
  EXPECT_EQ(Texture->Height(), static_cast<UINT>(Case.TexHeight));

  // The image size, never the surface's.
  int32_t Width = -1, Height = -1;
  EXPECT_TRUE(Device->GetTextureSize(Info, &Width, &Height));
  EXPECT_EQ(Width, Case.Width);
  EXPECT_EQ(Height, Case.Height);
  EXPECT_TRUE(Device->FreeTexture(Info));
  // The texture was not bound by a draw, so the record held its one reference and freeing the
  // record ends it.
  EXPECT_EQ(Recorder.RefCount(Texture), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TTextureSizeTest, ::testing::ValuesIn(SizeCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Without capabilities no surface size can be worked out, so the result is null and the platform's
// CreateTexture is not reached. This differs from a refused texture, which still yields a record.
TEST_F(TRecordedDeviceTest, CreateTextureWithoutCapabilitiesMakesNothing) {
  MakeReadyDevice();
  // Set after the device is ready, so that the failure hits CreateTexture's own query and not the
  // one in Initialize.
  Recorder.Config().Failures["GetDeviceCaps"] = D3DERR_INVALIDCALL;
  EXPECT_EQ(Device->CreateTexture(16, 16), nullptr);
  EXPECT_EQ(Recorder.Texts(), TTexts{"GetDeviceCaps(caps)"});
}

// A non-null result does not mean there is a texture: when the platform refuses, the caller still
// gets a record with its sizes filled in and an empty Texture. WritePixels has to notice that
// before it locks, and the caller still has to free the record.
TEST_F(TRecordedDeviceTest, RefusedTextureGivesARecordThatCannotBeWritten) {
  MakeReadyDevice();
  Recorder.Config().Failures["CreateTexture"] = D3DERR_OUTOFVIDEOMEMORY;
  TTextureInfo* Info = Device->CreateTexture(16, 8);
  ASSERT_NE(Info, nullptr);
  EXPECT_FALSE(Info->Texture);
  EXPECT_EQ(Info->TexWidth, 16);
  const uint32_t Pixel = 0xFFFFFFFF;
  EXPECT_FALSE(Device->WritePixels(Info, &Pixel, 1, 1, 32, 4, nullptr));
  EXPECT_TRUE(Recorder.Texts("LockRect").empty());
  EXPECT_TRUE(Device->FreeTexture(Info));
}

// The next power of two above 2147483647 is 2147483648, which int32_t cannot hold, so rounding by
// plain doubling would overflow or not end. CreateTexture gives up before calling the platform and
// returns a record that keeps the requested width but has no texture.
TEST_F(TRecordedDeviceTest, SizesBeyondTheIntegerRangeAreRefusedWithoutHanging) {
  MakeReadyDevice();
  Recorder.Config().TextureCaps = Pow2;
  TTextureInfo* Info = Device->CreateTexture(std::numeric_limits<int32_t>::max(), 1);
  ASSERT_NE(Info, nullptr);
  EXPECT_FALSE(Info->Texture);
  EXPECT_EQ(Info->Width, std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(Recorder.Texts("CreateTexture").empty());
  Device->FreeTexture(Info);
}

TEST_F(TRecordedDeviceTest, RecordQueriesRefuseNull) {
  MakeReadyDevice();
  // Marker values: a refused query must leave the caller's variables as they were.
  int32_t Width = 7, Height = 9;
  EXPECT_FALSE(Device->GetTextureSize(nullptr, &Width, &Height));
  EXPECT_EQ(Width, 7);
  EXPECT_EQ(Height, 9);
  EXPECT_FALSE(Device->FreeTexture(nullptr));
  const uint32_t Pixel = 0;
  EXPECT_FALSE(Device->WritePixels(nullptr, &Pixel, 1, 1, 32, 4, nullptr));

  TTextureInfo* Info = Device->CreateTexture(5, 6);
  ASSERT_NE(Info, nullptr);
  // The two outputs are optional independently of each other; passing null for one still fills the
  // other and succeeds.
  EXPECT_TRUE(Device->GetTextureSize(Info, nullptr, &Height));
  EXPECT_EQ(Height, 6);
  EXPECT_TRUE(Device->GetTextureSize(Info, &Width, nullptr));
  EXPECT_EQ(Width, 5);
  Device->FreeTexture(Info);
}

// ---- WritePixels

constexpr std::byte Untouched{0xAB};
// Entries are laid out as alpha, red, green, blue from the high byte down. Entries 1 and 3 have an
// alpha other than 0xFF, so a conversion that forced alpha to opaque would be caught. There are
// just four entries, so source indices must stay within 0 to 3.
constexpr uint32_t Palette[4] = {0xFF000000, 0x00FFFFFF, 0xFF80C0E0, 0x12345678};

// Pixel holds bytes in memory order, lowest first, so 0x7C00 is written {0x00, 0x7C}. When Written
// is false, Expected is ignored and the surface must keep its marker.
struct TWriteCase {
  const char* Name;
  D3DFORMAT Format;
  int32_t BitsPerPixel;
  std::vector<uint8_t> Pixel;  // one source pixel's bytes
  bool WithPalette;
  bool Written;
  uint32_t Expected;  // the target pixel (16-bit surfaces in the low half)
};

void PrintTo(const TWriteCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Widened channels are shifted up with zeros below, so 16-bit white gives 0xFFF8FCF8. Sources
// without alpha become opaque; 32-bit and palette sources keep theirs. Narrowing drops low bits:
// 0x80C0E0 becomes red 16, green 48, blue 28, packed as 0x861C. From 15 bits to R5G6B5, green
// gains a zero low bit: 0x1234 is red 4, green 17, blue 20, and green 17 becomes 34, giving
// 0x2454.
const std::vector<TWriteCase> WriteCases{
    {"Bgr24", D3DFMT_A8R8G8B8, 24, {0x10, 0x20, 0x30}, false, true, 0xFF302010},
    {"Bgr24OnX8", D3DFMT_X8R8G8B8, 24, {0x10, 0x20, 0x30}, false, true, 0xFF302010},
    {"White16", D3DFMT_A8R8G8B8, 16, {0xFF, 0xFF}, false, true, 0xFFF8FCF8},
    {"Green16", D3DFMT_A8R8G8B8, 16, {0xE0, 0x07}, false, true, 0xFF00FC00},
    {"White15", D3DFMT_A8R8G8B8, 15, {0xFF, 0x7F}, false, true, 0xFFF8F8F8},
    {"Top15BitIgnored", D3DFMT_A8R8G8B8, 15, {0x1F, 0x80}, false, true, 0xFF0000F8},
    {"Red15", D3DFMT_A8R8G8B8, 15, {0x00, 0x7C}, false, true, 0xFFF80000},
    {"Transparent32", D3DFMT_A8R8G8B8, 32, {0x44, 0x33, 0x22, 0x00}, false, true, 0x00223344},
    {"Palette8", D3DFMT_A8R8G8B8, 8, {3}, true, true, 0x12345678},
    {"Palette8Transparent", D3DFMT_A8R8G8B8, 8, {1}, true, true, 0x00FFFFFF},
    {"Palette8WithoutPalette", D3DFMT_A8R8G8B8, 8, {3}, false, false, 0},
    {"UnknownDepth", D3DFMT_A8R8G8B8, 12, {1, 2}, false, false, 0},
    {"Palette8To565", D3DFMT_R5G6B5, 8, {2}, true, true, 0x861C},
    {"Palette8To565WithoutPalette", D3DFMT_R5G6B5, 8, {2}, false, false, 0},
    {"Argb32To565", D3DFMT_R5G6B5, 32, {0xE0, 0xC0, 0x80, 0xFF}, false, true, 0x861C},
    {"White15To565", D3DFMT_R5G6B5, 15, {0xFF, 0x7F}, false, true, 0xFFDF},
    {"Mixed15To565", D3DFMT_R5G6B5, 15, {0x34, 0x12}, false, true, 0x2454},
    {"Rgb16To565", D3DFMT_R5G6B5, 16, {0xFF, 0xFF}, false, false, 0},
    {"Bgr24To565", D3DFMT_R5G6B5, 24, {1, 2, 3}, false, false, 0},
    {"Palette8ToA1R5G5B5", D3DFMT_A1R5G5B5, 8, {2}, true, true, 0x861C},
    {"Argb32ToX1R5G5B5", D3DFMT_X1R5G5B5, 32, {0xE0, 0xC0, 0x80, 0xFF}, false, true, 0x861C},
    {"OtherFormat", static_cast<D3DFORMAT>(20), 32, {1, 2, 3, 4}, false, false, 0},
};

// These tests do not call Initialize: WritePixels works through the record's own texture and needs
// no platform device, which lets them use surface formats that CreateTexture would not pick.
class TWritePixelsTest : public TRecordedDeviceTest,
                         public ::testing::WithParamInterface<TWriteCase> {
protected:
  // A record over a recording texture of any format, with padded rows filled with a marker.
  TTextureInfo& MakeRecord(D3DFORMAT Format, int32_t Width, int32_t Height) {
    // Has to be set before MakeTexture, since it shapes the rows of the texture made there. With
    // padding, code that takes the row length to be width times pixel size writes to the wrong
    // place.
    Recorder.Config().TexturePitchPadding = 12;
    FInfo.Width = FInfo.TexWidth = Width;
    FInfo.Height = FInfo.TexHeight = Height;
    FInfo.Format = Format;
    FInfo.Texture = TComPtr<IDirect3DTexture9>::Attach(
        Recorder.MakeTexture(static_cast<UINT>(Width), static_cast<UINT>(Height), Format));
    // Surface does not own the texture; it stays valid while FInfo.Texture holds the reference.
    Surface = Recorder.FindTexture(FInfo.Texture.Get());
    Surface->Fill(Untouched);
    Recorder.ClearCalls();
    return FInfo;
  }

  // Reads 16 bits for the three 16-bit formats and 32 otherwise, so that one comparison in the
  // test serves both kinds of surface.
  uint32_t PixelAt(UINT X, UINT Y) const {
    return Surface->Format() == D3DFMT_R5G6B5 || Surface->Format() == D3DFMT_X1R5G5B5 ||
                   Surface->Format() == D3DFMT_A1R5G5B5
               ? Surface->Pixel16(X, Y)
               : Surface->Pixel32(X, Y);
  }

  TRecordingTexture9* Surface = nullptr;

private:
  // Lives in the fixture, so tests must not pass it to FreeTexture. As a member of the derived
  // class it is destroyed before the base fixture's members, and its texture is let go first.
  TTextureInfo FInfo;
};

TEST_P(TWritePixelsTest, ConvertsEveryPixelOrWritesNothing) {
  const TWriteCase& Case = GetParam();
  constexpr int32_t Width = 3, Height = 2;
  TTextureInfo& Info = MakeRecord(Case.Format, Width, Height);
  // Source rows of an odd pitch, so that neither rows nor pixels are aligned.
  const int32_t Pitch = Width * static_cast<int32_t>(Case.Pixel.size()) + 5;
  // The extra leading byte lets the source start at an odd offset from the buffer. With 4-byte
  // pixels the pitch is 3 * 4 + 5 = 17, so the second row starts 17 bytes after the first. The
  // 0xEE filler makes a read from the gap between rows show up as a wrong pixel.
  std::vector<uint8_t> Source(static_cast<size_t>(Pitch) * Height + 1, 0xEE);
  for (int32_t Row = 0; Row < Height; ++Row) {
    for (int32_t Column = 0; Column < Width; ++Column) {
      std::copy(Case.Pixel.begin(), Case.Pixel.end(),
                Source.begin() + 1 + Row * Pitch + Column * static_cast<int32_t>(Case.Pixel.size()));
    }
  }
  // What writes nothing says so: a caller must not take an untouched texture for a filled one.
  EXPECT_EQ(Device->WritePixels(&Info, Source.data() + 1, Width, Height, Case.BitsPerPixel,
                                Pitch, Case.WithPalette ? Palette : nullptr),
            Case.Written);
  // The log is the same whether or not pixels are written. An unsupported format, depth or absent
  // palette is found with the surface locked, so that path must unlock as well.
  EXPECT_EQ(Recorder.Texts(), (TTexts{"LockRect(0, out, null, 0)", "UnlockRect(0)"}));
  // What a pixel reads as when nothing was written: the marker byte repeated across two or four
  // bytes.
  const uint32_t Blank = Surface->Format() == D3DFMT_R5G6B5 ||
                                 Surface->Format() == D3DFMT_X1R5G5B5 ||
                                 Surface->Format() == D3DFMT_A1R5G5B5
                             ? 0xABABu
                             : 0xABABABABu;
  for (UINT Y = 0; Y < Height; ++Y) {
    for (UINT X = 0; X < Width; ++X) {
      SCOPED_TRACE(testing::Message() << X << "," << Y);
      EXPECT_EQ(PixelAt(X, Y), Case.Written ? Case.Expected : Blank);
    }
  }
  EXPECT_TRUE(Surface->PaddingUntouched(Untouched));
  EXPECT_FALSE(Surface->IsLocked());
}

INSTANTIATE_TEST_SUITE_P(Cases, TWritePixelsTest, ::testing::ValuesIn(WriteCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TWritePixelsTest, NegativePitchCopiesABottomUpStoreTheRightWayUp) {
  TTextureInfo& Info = MakeRecord(D3DFMT_A8R8G8B8, 4, 3);
  // In memory the image's bottom row comes first; Source points at its top row.
  std::vector<uint32_t> Store(12);
  // Each pixel carries its own row and column, for example 0xFF000203 for row 2, column 3, so a
  // flipped or shifted copy cannot pass by chance.
  for (uint32_t Row = 0; Row < 3; ++Row) {
    for (uint32_t Column = 0; Column < 4; ++Column) {
      Store[(2 - Row) * 4 + Column] = 0xFF000000u | (Row << 8) | Column;
    }
  }
  // The pitch is in bytes: four 4-byte pixels make 16, negative to step back through memory. From
  // Store + 8 the rows are read at elements 8, 4 and 0, so the pitch must stay signed in the
  // address arithmetic.
  EXPECT_TRUE(Device->WritePixels(&Info, Store.data() + 8, 4, 3, 32, -16, nullptr));
  for (UINT Row = 0; Row < 3; ++Row) {
    for (UINT Column = 0; Column < 4; ++Column) {
      EXPECT_EQ(Surface->Pixel32(Column, Row), 0xFF000000u | (Row << 8) | Column);
    }
  }
}

// Zero and negative sizes count as nothing to copy, which is a success and not a refusal. A
// negative size turned into an unsigned count would run far past the single source pixel.
TEST_F(TWritePixelsTest, EmptySizesLockAndUnlockOnly) {
  TTextureInfo& Info = MakeRecord(D3DFMT_A8R8G8B8, 2, 2);
  const uint32_t Pixel = 0xFFFFFFFF;
  for (const auto& [Width, Height] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-3, 1},
                                      std::pair{1, -3}}) {
    EXPECT_TRUE(Device->WritePixels(&Info, &Pixel, Width, Height, 32, 4, nullptr));
  }
  EXPECT_EQ(Recorder.Texts("LockRect").size(), 4u);
  EXPECT_EQ(Recorder.Texts("UnlockRect").size(), 4u);
  EXPECT_EQ(Surface->Pixel32(0, 0), 0xABABABABu);
}

// After a failed lock there is no pointer to write through and nothing to unlock, so the log ends
// with LockRect.
TEST_F(TWritePixelsTest, FailedLockWritesNothingAndFails) {
  TTextureInfo& Info = MakeRecord(D3DFMT_A8R8G8B8, 2, 2);
  Recorder.Config().Failures["LockRect"] = D3DERR_INVALIDCALL;
  const uint32_t Pixels[4] = {1, 2, 3, 4};
  EXPECT_FALSE(Device->WritePixels(&Info, Pixels, 2, 2, 32, 8, nullptr));
  EXPECT_EQ(Recorder.Texts(), TTexts{"LockRect(0, out, null, 0)"});
  EXPECT_EQ(Surface->Pixel32(0, 0), 0xABABABABu);
}

// A 10 x 5 image is cut to the 4 x 2 surface and still reported as written. Source rows keep
// stepping by their full 40 bytes, while just the first 16 of a row are copied; copying all 40
// would run into the padding and beyond.
TEST_F(TWritePixelsTest, WritesAreHeldToTheSurface) {
  TTextureInfo& Info = MakeRecord(D3DFMT_A8R8G8B8, 4, 2);
  const std::vector<uint32_t> Source(10 * 5, 0xFF123456);
  EXPECT_TRUE(Device->WritePixels(&Info, Source.data(), 10, 5, 32, 40, nullptr));
  EXPECT_EQ(Surface->Pixel32(3, 1), 0xFF123456u);
  EXPECT_TRUE(Surface->PaddingUntouched(Untouched));
}

// A null source is turned away before the lock, unlike an unsupported conversion, which locks and
// unlocks first.
TEST_F(TWritePixelsTest, NullSourceIsRefused) {
  TTextureInfo& Info = MakeRecord(D3DFMT_A8R8G8B8, 2, 2);
  EXPECT_FALSE(Device->WritePixels(&Info, nullptr, 2, 2, 32, 8, nullptr));
  EXPECT_TRUE(Recorder.Texts().empty());
}

// Joins the two halves: the record comes from CreateTexture on a ready device rather than from
// MakeRecord. The second pixel, bytes 1, 2, 3, must land as 0xFF030201, which shows a step of
// three source bytes to four target bytes.
TEST_F(TRecordedDeviceTest, WritePixelsFillsADeviceTexture) {
  MakeReadyDevice();
  TTextureInfo* Info = Device->CreateTexture(2, 1);
  ASSERT_NE(Info, nullptr);
  const uint8_t Source[6] = {0x10, 0x20, 0x30, 0x01, 0x02, 0x03};
  EXPECT_TRUE(Device->WritePixels(Info, Source, 2, 1, 24, 6, nullptr));
  const TRecordingTexture9* Texture = Recorder.FindTexture(Info->Texture.Get());
  ASSERT_NE(Texture, nullptr);
  EXPECT_EQ(Texture->Pixel32(0, 0), 0xFF302010u);
  EXPECT_EQ(Texture->Pixel32(1, 0), 0xFF030201u);
  Device->FreeTexture(Info);
}

}  // namespace

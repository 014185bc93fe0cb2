// TD3DDevice over the software Direct3D 9 in an offscreen window: the pixels its draws
// cover and the texels its texture writes leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/UD3DDevice.h"
#include "platform/D3D9Api.h"
#include "platform/Window.h"

namespace {

// Draws through TD3DDevice with the software Direct3D 9 and checks the pixels that come out. A
// test usually clears to black and draws; Frame then presents and reads the picture back, and
// Covered reduces it to bounds and a count. Coverage means differing from opaque black, so what is
// drawn must have another colour to be counted. The conversion tests lock the texture instead and
// compare its texels. Textures are locals of the test bodies, so they are freed while the
// fixture's device still exists.
constexpr int32_t FrameWidth = 160;
constexpr int32_t FrameHeight = 140;
constexpr uint32_t Black = 0xFF000000;

// Lets unique_ptr end the window through DestroyOffscreenWindow instead of delete.
struct TWindowCloser {
  void operator()(TPlatformWindow* Window) const { DestroyOffscreenWindow(Window); }
};

// Holds the device without owning it, so a texture pointer must not outlive the device it was made
// with.
struct TTextureFreer {
  TD3DDevice* Device;
  void operator()(TTextureInfo* Info) const { Device->FreeTexture(Info); }
};
using TTexturePtr = std::unique_ptr<TTextureInfo, TTextureFreer>;

class TPixelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before Initialize, so that the device starts up on the software renderer.
    SetDirect3DFactory({});  // the software renderer
    ASSERT_TRUE(Device->Initialize(FrameWidth, FrameHeight, 32, false)) << Device->LastError();
  }

  // A texture filled through WritePixels from 32-bit pixels, row by row.
  TTexturePtr MakeTexture(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels) {
    TTexturePtr Info(Device->CreateTexture(Width, Height), TTextureFreer{Device.get()});
    EXPECT_TRUE(Info && Info->Texture);
    if (Info) {
      // The pitch is in bytes: rows of 4-byte pixels without gaps. 32-bit pixels carry their own
      // colour, so no palette is given.
      EXPECT_TRUE(Device->WritePixels(Info.get(), Pixels.data(), Width, Height, 32, Width * 4,
                                      nullptr));
    }
    return Info;
  }

  // A texture whose every texel differs, so that a shifted or resampled copy shows.
  TTexturePtr MakePatternTexture(int32_t Width, int32_t Height) {
    std::vector<uint32_t> Pixels(static_cast<size_t>(Width) * Height);
    for (int32_t Y = 0; Y < Height; ++Y) {
      for (int32_t X = 0; X < Width; ++X) {
        // Red comes from X, green from Y and blue from both. Texel (3, 2) gets red 22, green 13
        // and blue 1 + 9 = 10, which is 0xFF160D0A. Red stays within its byte only up to X = 36
        // and green up to Y = 50, so larger textures would need another formula.
        Pixels[static_cast<size_t>(Y * Width + X)] =
            0xFF000000u | static_cast<uint32_t>(X * 7 + 1) << 16 |
            static_cast<uint32_t>(Y * 5 + 3) << 8 | static_cast<uint32_t>((X ^ Y) + 9);
      }
    }
    return MakeTexture(Width, Height, Pixels);
  }

  // Presents and reads the frame back.
  std::vector<uint32_t> Frame() {
    // Reading back gives the presented frame, so a draw shows up only after this call.
    EXPECT_TRUE(Device->Present());
    std::vector<uint32_t> Pixels;
    int32_t Width = 0, Height = 0;
    EXPECT_TRUE(ReadPresentedFrame(Window.get(), Pixels, Width, Height));
    EXPECT_EQ(Width, FrameWidth);
    EXPECT_EQ(Height, FrameHeight);
    return Pixels;
  }

  static uint32_t At(const std::vector<uint32_t>& Frame, int32_t X, int32_t Y) {
    return Frame[static_cast<size_t>(Y * FrameWidth + X)];
  }

  // The bounds of the pixels that differ from black; false when none do.
  struct TBounds {
    // The bounds are inclusive and start inside out, so the first covered pixel sets all four. If
    // nothing is covered, Count stays 0 and Right and Bottom stay -1.
    int32_t Left = FrameWidth, Top = FrameHeight, Right = -1, Bottom = -1, Count = 0;
  };
  static TBounds Covered(const std::vector<uint32_t>& Frame) {
    TBounds B;
    for (int32_t Y = 0; Y < FrameHeight; ++Y) {
      for (int32_t X = 0; X < FrameWidth; ++X) {
        if (At(Frame, X, Y) == Black) continue;
        B.Left = std::min(B.Left, X);
        B.Top = std::min(B.Top, Y);
        B.Right = std::max(B.Right, X);
        B.Bottom = std::max(B.Bottom, Y);
        ++B.Count;
      }
    }
    return B;
  }

  // Declared before Device, because members are built in this order and destroyed in reverse: the
  // device needs the window when it is made and must be gone before the window closes.
  std::unique_ptr<TPlatformWindow, TWindowCloser> Window{
      CreateOffscreenWindow(FrameWidth, FrameHeight)};
  std::unique_ptr<TD3DDevice> Device = std::make_unique<TD3DDevice>(Window.get());
};

TEST_F(TPixelTest, InitializeShowsOpaqueBlack) {
  std::vector<uint32_t> Pixels;
  int32_t Width = 0, Height = 0;
  // Read without a call to Present, so Initialize itself must have shown the cleared frame.
  ASSERT_TRUE(ReadPresentedFrame(Window.get(), Pixels, Width, Height));
  EXPECT_EQ(Width, FrameWidth);
  EXPECT_EQ(Height, FrameHeight);
  EXPECT_EQ(std::count(Pixels.begin(), Pixels.end(), Black),
            static_cast<std::ptrdiff_t>(Pixels.size()));
}

TEST_F(TPixelTest, SpritesCopyTheirSourceRectangleTexelForTexel) {
  const TTexturePtr Info = MakePatternTexture(32, 24);
  std::vector<uint32_t> Texels(32 * 24);
  for (int32_t Y = 0; Y < 24; ++Y) {
    for (int32_t X = 0; X < 32; ++X) {
      // The same formula as in MakePatternTexture; the two must be changed together.
      Texels[static_cast<size_t>(Y * 32 + X)] = 0xFF000000u | static_cast<uint32_t>(X * 7 + 1) << 16 |
                                                 static_cast<uint32_t>(Y * 5 + 3) << 8 |
                                                 static_cast<uint32_t>((X ^ Y) + 9);
    }
  }
  for (const bool Centered : {false, true}) {
    SCOPED_TRACE(Centered);
    Device->SetCentered(Centered);
    Device->Clear(Black);
    // The source starts at (3, 2) and not at the origin, so a draw that ignored the offset would
    // show other texels.
    ASSERT_TRUE(Device->DrawSprite(40, 30, Info.get(), 3, 2, 18, 12));
    const std::vector<uint32_t> Plain = Frame();
    Device->Clear(Black);
    ASSERT_TRUE(Device->DrawSpriteEx(40, 30, Info.get(), 3, 2, 18, 12, 255, 255, 0, 100));
    const std::vector<uint32_t> Ex = Frame();
    EXPECT_EQ(Plain, Ex);

    // Centring moves the rectangle by half its size, 9 and 6 pixels.
    const int32_t Left = Centered ? 31 : 40, Top = Centered ? 24 : 30;
    const TBounds B = Covered(Plain);
    EXPECT_EQ(B.Left, Left);
    EXPECT_EQ(B.Top, Top);
    // The exact count rules out stray pixels elsewhere in the frame, which the texel comparison
    // below would not see.
    EXPECT_EQ(B.Count, 18 * 12);
    for (int32_t Y = 0; Y < 12; ++Y) {
      for (int32_t X = 0; X < 18; ++X) {
        ASSERT_EQ(At(Plain, Left + X, Top + Y), Texels[static_cast<size_t>((Y + 2) * 32 + X + 3)])
            << X << "," << Y;
      }
    }
  }
}

TEST_F(TPixelTest, CoverageOfPlacedTurnedAndScaledSprites) {
  // Solid white, so every covered pixel differs from black whichever texel it takes.
  const TTexturePtr Info = MakeTexture(24, 24, std::vector<uint32_t>(24 * 24, 0xFFFFFFFF));
  struct TCoverCase {
    const char* Name;
    bool Centered;
    int32_t X, Y, Angle, Scale;
    TBounds Expected;
  };
  // Bounds include their last pixel. Centred runs from 100 - 12 = 88 to 88 + 23 = 111, Doubled
  // from 10 to 10 + 48 - 1 = 57 across, and Halved is 12 pixels wide from 50 - 6 = 44 to 55.
  const std::vector<TCoverCase> Cases{
      {"Centred", true, 100, 100, 0, 100, {88, 88, 111, 111, 576}},
      {"Doubled", false, 10, 20, 0, 200, {10, 20, 57, 67, 48 * 48}},
      {"Halved", true, 50, 50, 0, 50, {44, 44, 55, 55, 144}},
      // A quarter turn about the top-left corner lifts the sprite into the square above it.
      {"QuarterTurn", false, 50, 50, 90, 100, {50, 26, 73, 49, 576}},
  };
  for (const TCoverCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    Device->SetCentered(Case.Centered);
    Device->Clear(Black);
    ASSERT_TRUE(Device->DrawSpriteEx(Case.X, Case.Y, Info.get(), 0, 0, 24, 24, 255, 255,
                                     Case.Angle, Case.Scale));
    const TBounds B = Covered(Frame());
    EXPECT_EQ(B.Left, Case.Expected.Left);
    EXPECT_EQ(B.Top, Case.Expected.Top);
    EXPECT_EQ(B.Right, Case.Expected.Right);
    EXPECT_EQ(B.Bottom, Case.Expected.Bottom);
    EXPECT_EQ(B.Count, Case.Expected.Count);
  }
  // A centred DrawSprite must cover the same square as the first case did through DrawSpriteEx.
  Device->SetCentered(true);
  Device->Clear(Black);
  Device->DrawSprite(100, 100, Info.get(), 0, 0, 24, 24);
  const TBounds B = Covered(Frame());
  EXPECT_EQ(B.Left, 88);
  EXPECT_EQ(B.Top, 88);
  EXPECT_EQ(B.Right, 111);
  EXPECT_EQ(B.Bottom, 111);
  EXPECT_EQ(B.Count, 576);
}

TEST_F(TPixelTest, QuarterTurnIsCounterClockwise) {
  // Top half red, bottom half blue: turned a quarter counter-clockwise, the top edge lies on
  // the left.
  std::vector<uint32_t> Pixels(24 * 24, 0xFF0000FF);
  std::fill(Pixels.begin(), Pixels.begin() + 24 * 12, 0xFFFF0000);
  const TTexturePtr Info = MakeTexture(24, 24, Pixels);
  Device->Clear(Black);
  Device->DrawSpriteEx(50, 50, Info.get(), 0, 0, 24, 24, 255, 255, 90, 100);
  const std::vector<uint32_t> F = Frame();
  // The turned sprite covers columns 50 to 73, so 53 lies in its left half and 70 in its right. A
  // clockwise turn would put it below and to the left of (50, 50), leaving both samples black.
  EXPECT_EQ(At(F, 53, 37), 0xFFFF0000u);
  EXPECT_EQ(At(F, 70, 37), 0xFF0000FFu);
}

TEST_F(TPixelTest, FillPolygonFillsTrianglesAndQuadrilaterals) {
  const std::array<TFloatPoint, 4> Quad{{{10, 10}, {20, 10}, {20, 20}, {10, 20}}};
  Device->Clear(Black);
  EXPECT_TRUE(Device->FillPolygon(0xFF00FF00, Quad, 4));
  TBounds B = Covered(Frame());
  // Pixel centres lie on whole coordinates, and the left and top edges count while the right and
  // bottom ones do not: columns and rows 10 to 19, 100 pixels.
  EXPECT_EQ(B.Count, 100);
  EXPECT_EQ(B.Left, 10);
  EXPECT_EQ(B.Right, 19);

  // The first three points: the diagonal is the triangle's left edge, so the centres on it
  // count, giving 10 + 9 + ... + 1.
  Device->Clear(Black);
  EXPECT_TRUE(Device->FillPolygon(0xFF00FF00, Quad, 3));
  B = Covered(Frame());
  EXPECT_EQ(B.Count, 55);
}

TEST_F(TPixelTest, ClearRectWithoutWidthClearsNothing) {
  Device->Clear(Black);
  // A width of zero is reported as success, not as an error.
  EXPECT_TRUE(Device->ClearRect(0xFF336699, 10, 10, 0, 50));
  EXPECT_EQ(Covered(Frame()).Count, 0);
  // Drawn without another clear, as the frame is still black. The rectangle ends at 10 + 100 - 1 =
  // 109 and 20 + 50 - 1 = 69.
  EXPECT_TRUE(Device->ClearRect(0xFF336699, 10, 20, 100, 50));
  const TBounds B = Covered(Frame());
  EXPECT_EQ(B.Count, 5000);
  EXPECT_EQ(B.Right, 109);
  EXPECT_EQ(B.Bottom, 69);
}

// Row holds raw bytes in the source format, and First and Second are the 32-bit ARGB texels they
// must become.
struct TWriteCase {
  const char* Name;
  int32_t BitsPerPixel;
  std::vector<uint8_t> Row;  // two source pixels
  uint32_t First, Second;
};

void PrintTo(const TWriteCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Formats without alpha become opaque, while 32-bit pixels and palette entries keep their own
// alpha. Narrow channels are shifted up with zeros below: a full 5-bit channel gives 0xF8 and a
// full 6-bit one 0xFC. The 16-bit and 15-bit values are stored low byte first, so 0x00, 0x7C is
// 0x7C00, pure red.
const std::vector<TWriteCase> WriteCases{
    {"Bgr24", 24, {0x10, 0x20, 0x30, 0xFF, 0x00, 0x80}, 0xFF302010, 0xFF8000FF},
    {"Rgb16", 16, {0xFF, 0xFF, 0x1F, 0x00}, 0xFFF8FCF8, 0xFF0000F8},
    {"Rgb15", 15, {0xFF, 0x7F, 0x00, 0x7C}, 0xFFF8F8F8, 0xFFF80000},
    {"Argb32", 32, {0x44, 0x33, 0x22, 0x00, 0x01, 0x02, 0x03, 0x80}, 0x00223344, 0x80030201},
    {"Palette8", 8, {1, 0}, 0x00FFFFFF, 0xFF102030},
};

class TTexelTest : public TPixelTest, public ::testing::WithParamInterface<TWriteCase> {};

TEST_P(TTexelTest, WritePixelsLeavesTheConvertedTexels) {
  const TWriteCase& Case = GetParam();
  static constexpr uint32_t Palette[2] = {0xFF102030, 0x00FFFFFF};
  TTexturePtr Info(Device->CreateTexture(2, 2), TTextureFreer{Device.get()});
  ASSERT_TRUE(Info && Info->Texture);
  // Two rows stored bottom-up: the second row repeats the first one swapped.
  const size_t Half = Case.Row.size() / 2;
  // The swapped row goes into the store first and the row in its own order second, so the image's
  // top row is the last one stored.
  std::vector<uint8_t> Store(Case.Row.begin() + static_cast<std::ptrdiff_t>(Half), Case.Row.end());
  Store.insert(Store.end(), Case.Row.begin(), Case.Row.begin() + static_cast<std::ptrdiff_t>(Half));
  Store.insert(Store.end(), Case.Row.begin(), Case.Row.end());
  const int32_t RowBytes = static_cast<int32_t>(Case.Row.size());
  // Starts at the last stored row and steps back by a negative pitch. For Bgr24 a row is 6 bytes,
  // so row 0 is read at offset 6 and row 1 at offset 0.
  ASSERT_TRUE(Device->WritePixels(Info.get(), Store.data() + RowBytes, 2, 2, Case.BitsPerPixel,
                                  -RowBytes, Palette));

  D3DLOCKED_RECT Locked{};
  ASSERT_EQ(Info->Texture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
  const auto Texel = [&](int32_t X, int32_t Y) {
    uint32_t Value = 0;
    // Rows are stepped by the locked pitch, which may be larger than the 8 bytes two texels take.
    std::memcpy(&Value, static_cast<const uint8_t*>(Locked.pBits) + Y * Locked.Pitch + X * 4, 4);
    return Value;
  };
  EXPECT_EQ(Texel(0, 0), Case.First);
  EXPECT_EQ(Texel(1, 0), Case.Second);
  EXPECT_EQ(Texel(0, 1), Case.Second);
  EXPECT_EQ(Texel(1, 1), Case.First);
  Info->Texture->UnlockRect(0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TTexelTest, ::testing::ValuesIn(WriteCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TPixelTest, WrittenPixelsReachTheScreen) {
  // A 24-bit image drawn 1:1, and a transparent 32-bit texel dropped by the alpha test.
  TTexturePtr Info(Device->CreateTexture(2, 1), TTextureFreer{Device.get()});
  ASSERT_TRUE(Info && Info->Texture);
  const uint8_t Bgr[6] = {0x10, 0x20, 0x30, 0x01, 0x02, 0x03};
  ASSERT_TRUE(Device->WritePixels(Info.get(), Bgr, 2, 1, 24, 6, nullptr));
  Device->Clear(Black);
  // Size zero draws the whole 2 by 1 image, so its texels land on (5, 6) and (6, 6).
  Device->DrawSprite(5, 6, Info.get(), 0, 0, 0, 0);
  std::vector<uint32_t> F = Frame();
  EXPECT_EQ(At(F, 5, 6), 0xFF302010u);
  EXPECT_EQ(At(F, 6, 6), 0xFF030201u);

  // The transparent texel is white, so it would stand out against black if it were drawn.
  const uint32_t Argb[2] = {0x00FFFFFF, 0xFF405060};
  ASSERT_TRUE(Device->WritePixels(Info.get(), Argb, 2, 1, 32, 8, nullptr));
  Device->SetBlendMode(bmAlphaTest);
  // Without this clear, (5, 6) would keep the first image's pixel and the check for black would
  // fail.
  Device->Clear(Black);
  Device->DrawSprite(5, 6, Info.get(), 0, 0, 0, 0);
  F = Frame();
  EXPECT_EQ(At(F, 5, 6), Black);
  EXPECT_EQ(At(F, 6, 6), 0xFF405060u);
}

}  // namespace

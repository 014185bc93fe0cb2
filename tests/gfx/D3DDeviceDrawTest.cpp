// TD3DDevice drawing: the vertices, formats and primitive counts each draw hands over.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tests/gfx/D3DDeviceFixture.h"

namespace {

using TTexts = std::vector<std::string>;

// The record FillPolygon is expected to hand over: five 4-byte fields, the stride of 20 in the
// expected draw call. LastVertices reads the recorded vertices as this type, so its field order
// has to match format 0x44, a transformed position (0x004) followed by a diffuse colour (0x040).
struct TColorVertex {
  float X, Y, Z, RHW;
  uint32_t Color;
};

struct TPoint {
  float X, Y;
};

// Gives each test a ready device, one 64 x 32 texture and an empty call log, so a test can compare
// the complete list of calls its draws make.
class TDrawTest : public TRecordedDeviceTest {
protected:
  void SetUp() override {
    MakeReadyDevice();
    // Both sides are powers of two, so texture coordinates such as 8 / 64 = 0.125 are exact in
    // float and can be compared with plain equality.
    Info = Device->CreateTexture(64, 32);
    ASSERT_NE(Info, nullptr);
    // MakeReadyDevice has already cleared the log, but whatever creating the texture recorded must
    // go too, or the exact call lists below would not start at the draw.
    Recorder.ClearCalls();
  }
  // Runs before the fixture's destructor resets Device, so the device is still there to free its
  // texture.
  void TearDown() override { Device->FreeTexture(Info); }

  // Positions of the last draw, read as the 28-byte coloured vertices that DrawSpriteEx sends;
  // after DrawSprite, with its 24-byte vertices, use LastVertices<TTexVertex> instead. A draw
  // without exactly four vertices gives four corners at (0, 0).
  std::array<TPoint, 4> LastCorners() const {
    const std::vector<TColorTexVertex> V = LastVertices<TColorTexVertex>();
    std::array<TPoint, 4> Corners{};
    if (V.size() != 4) return Corners;
    for (size_t I = 0; I < 4; ++I) Corners[I] = {V[I].X, V[I].Y};
    return Corners;
  }

  TTextureInfo* Info = nullptr;
};

TEST_F(TDrawTest, FillPolygonDrawsAFanOfFlatVerticesWithoutTexture) {
  // The fractional coordinates would show up any rounding or shift applied on the way.
  const std::array<TFloatPoint, 4> Points{{{1.25f, 2}, {30, 2}, {30, 40.5f}, {1, 40}}};
  EXPECT_TRUE(Device->FillPolygon(0x80112233, Points, 4));
  // Primitive type 6 is a triangle fan, in which N vertices make N - 2 triangles: 4 points, 2
  // triangles. The list is compared whole, so a SetTexture call would fail it.
  EXPECT_EQ(Recorder.Texts(), (TTexts{"SetFVF(0x44)", "DrawPrimitiveUP(6, 2, data, 20)"}));
  const std::vector<TColorVertex> V = LastVertices<TColorVertex>();
  ASSERT_EQ(V.size(), 4u);
  for (size_t I = 0; I < 4; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(V[I].X, Points[I].X);  // no half-pixel shift
    EXPECT_EQ(V[I].Y, Points[I].Y);
    EXPECT_EQ(V[I].Z, 0.5f);
    EXPECT_EQ(V[I].RHW, 1.0f);
    EXPECT_EQ(V[I].Color, 0x80112233u);
  }

  // FillPolygon passes a failed draw on to its caller, unlike DrawVertices and DrawColoredVertices
  // further down.
  Recorder.Config().Failures["DrawPrimitiveUP"] = D3DERR_INVALIDCALL;
  EXPECT_FALSE(Device->FillPolygon(0, Points, 3));
}

TEST_F(TDrawTest, FillPolygonTakesOnlyTheFirstCountPoints) {
  std::vector<TFloatPoint> Points(100, TFloatPoint{5, 5});
  EXPECT_TRUE(Device->FillPolygon(0, Points, 3));
  EXPECT_EQ(LastVertices<TColorVertex>().size(), 3u);
  // 100 points is the largest count accepted, giving 100 - 2 = 98 triangles; the next test has 101
  // refused.
  EXPECT_TRUE(Device->FillPolygon(0, Points, 100));
  EXPECT_EQ(Recorder.Texts("DrawPrimitiveUP").back(), "DrawPrimitiveUP(6, 98, data, 20)");
}

TEST_F(TDrawTest, FillPolygonRefusesCountsItCannotDraw) {
  const std::vector<TFloatPoint> Many(101, TFloatPoint{5, 5});
  const std::array<TFloatPoint, 3> Three{{{0, 0}, {10, 0}, {0, 10}}};
  struct TRefusal {
    int32_t Count;
    std::span<const TFloatPoint> Points;
  };
  // Each case breaks one rule: 101 has enough points behind it but is over the limit, 4 asks for
  // more than the three supplied, and 2, 0 and -1 cannot form a triangle.
  for (const auto& [Count, Points] :
       {TRefusal{101, Many}, TRefusal{4, Three}, TRefusal{2, Three}, TRefusal{0, Three},
        TRefusal{-1, Three}}) {
    SCOPED_TRACE(Count);
    EXPECT_FALSE(Device->FillPolygon(0, Points, Count));
  }
  // The refusals come before any call to Direct3D, so not even the vertex format has been changed.
  EXPECT_TRUE(Recorder.Texts().empty());
}

TEST_F(TDrawTest, VertexDrawsPassTheCallersVerticesUnchanged) {
  const std::array<TTexVertex, 3> Plain{{{0.25f, 1, 0, 1, 0, 0}, {9, 1, 0, 1, 1, 0}, {9, 7, 0, 1, 1, 1}}};
  const std::array<TColorTexVertex, 4> Colored{{{0, 0, 0, 1, 0xFF0000FF, 0, 0},
                                                 {8, 0, 0, 1, 0xFF00FF00, 1, 0},
                                                 {8, 8, 0, 1, 0xFFFF0000, 1, 1},
                                                 {0, 8, 0, 1, 0x80FFFFFF, 0, 1}}};
  EXPECT_TRUE(Device->DrawVertices(Info, Plain));
  // Has to be read before the coloured draw, because LastVertices looks only at the newest
  // DrawPrimitiveUP.
  const std::vector<TTexVertex> PlainSeen = LastVertices<TTexVertex>();
  EXPECT_TRUE(Device->DrawColoredVertices(Info, Colored));
  const std::vector<TColorTexVertex> ColoredSeen = LastVertices<TColorTexVertex>();
  // The texture is set once, as both draws use the same one, while the format is set for each
  // because it changes: 0x104 is position and one texture coordinate pair, 0x144 adds the diffuse
  // colour.
  EXPECT_EQ(Recorder.Texts(), (TTexts{"SetTexture(0, texture1)", "SetFVF(0x104)",
                                      "DrawPrimitiveUP(6, 1, data, 24)", "SetFVF(0x144)",
                                      "DrawPrimitiveUP(6, 2, data, 28)"}));
  ASSERT_EQ(PlainSeen.size(), 3u);
  ASSERT_EQ(ColoredSeen.size(), 4u);
  EXPECT_EQ(std::memcmp(PlainSeen.data(), Plain.data(), sizeof(Plain)), 0);
  EXPECT_EQ(std::memcmp(ColoredSeen.data(), Colored.data(), sizeof(Colored)), 0);

  // The draw's own result is not theirs to report.
  Recorder.Config().Failures["DrawPrimitiveUP"] = D3DERR_INVALIDCALL;
  EXPECT_TRUE(Device->DrawVertices(Info, Plain));
  EXPECT_TRUE(Device->DrawColoredVertices(Info, Colored));
}

TEST_F(TDrawTest, DrawsRefuseANullRecordAndTooFewVertices) {
  // Three vertices are enough for a triangle, so the first two refusals can only come from the
  // null record.
  const std::array<TTexVertex, 3> Plain{};
  const std::array<TColorTexVertex, 3> Colored{};
  EXPECT_FALSE(Device->DrawVertices(nullptr, Plain));
  EXPECT_FALSE(Device->DrawColoredVertices(nullptr, Colored));
  // Two vertices are one short of a triangle; the empty span below is the extreme of the same
  // rule.
  EXPECT_FALSE(Device->DrawVertices(Info, std::span(Plain).first(2)));
  EXPECT_FALSE(Device->DrawColoredVertices(Info, std::span(Colored).first(2)));
  EXPECT_FALSE(Device->DrawVertices(Info, {}));
  EXPECT_FALSE(Device->DrawSprite(0, 0, nullptr, 0, 0, 0, 0));
  EXPECT_FALSE(Device->DrawSpriteEx(0, 0, nullptr, 0, 0, 0, 0, 255, 255, 0, 100));
  EXPECT_TRUE(Recorder.Texts().empty());
}

TEST_F(TDrawTest, DrawSpriteShiftsHalfAPixelAndCutsTheSourceRectangle) {
  // Left is 10 - 0.5 = 9.5 and right 9.5 + 16 = 25.5. U runs from 8 / 64 = 0.125 to (8 + 16) / 64
  // = 0.375, V from 4 / 32 = 0.125 to (4 + 8) / 32 = 0.375. Direct3D 9 puts pixel centres on whole
  // coordinates, so the half-pixel shift lines texels up with pixels.
  EXPECT_TRUE(Device->DrawSprite(10, 20, Info, 8, 4, 16, 8));
  EXPECT_EQ(Recorder.Texts(), (TTexts{"SetTexture(0, texture1)", "SetFVF(0x104)",
                                      "DrawPrimitiveUP(6, 2, data, 24)"}));
  const std::vector<TTexVertex> V = LastVertices<TTexVertex>();
  const std::vector<TTexVertex> Expected{{9.5f, 19.5f, 1, 1, 0.125f, 0.125f},
                                         {25.5f, 19.5f, 1, 1, 0.375f, 0.125f},
                                         {25.5f, 27.5f, 1, 1, 0.375f, 0.375f},
                                         {9.5f, 27.5f, 1, 1, 0.125f, 0.375f}};
  ASSERT_EQ(V.size(), 4u);
  EXPECT_EQ(std::memcmp(V.data(), Expected.data(), sizeof(TTexVertex) * 4), 0);
}

TEST_F(TDrawTest, SpritesOfSizeZeroTakeTheWholeImage) {
  // Width and height of 0 stand for the texture's own 64 x 32, so the far corner is at 64 - 0.5
  // and 32 - 0.5 with texture coordinates of 1.
  EXPECT_TRUE(Device->DrawSprite(0, 0, Info, 0, 0, 0, 0));
  std::vector<TTexVertex> V = LastVertices<TTexVertex>();
  ASSERT_EQ(V.size(), 4u);
  EXPECT_EQ(V[2].X, 63.5f);
  EXPECT_EQ(V[2].Y, 31.5f);
  EXPECT_EQ(V[2].U, 1.0f);
  EXPECT_EQ(V[2].V, 1.0f);

  EXPECT_TRUE(Device->DrawSpriteEx(0, 0, Info, 0, 0, 0, 0, 255, 255, 0, 100));
  const std::array<TPoint, 4> P = LastCorners();
  EXPECT_EQ(P[2].X, 63.5f);
  EXPECT_EQ(P[2].Y, 31.5f);
}

TEST_F(TDrawTest, CenteredSpriteCoversTheSquareAroundItsPosition) {
  // The position now names the sprite's middle: the left edge is 100 - 24 / 2 - 0.5 = 87.5.
  Device->SetCentered(true);
  EXPECT_TRUE(Device->DrawSprite(100, 100, Info, 0, 0, 24, 24));
  const std::vector<TTexVertex> V = LastVertices<TTexVertex>();
  ASSERT_EQ(V.size(), 4u);
  // Pixel centres 88..111 lie inside [87.5, 111.5).
  EXPECT_EQ(V[0].X, 87.5f);
  EXPECT_EQ(V[0].Y, 87.5f);
  EXPECT_EQ(V[2].X, 111.5f);
  EXPECT_EQ(V[2].Y, 111.5f);
}

TEST_F(TDrawTest, SpriteExColourTakesAlphasLowByteAndIntensityInEachChannel) {
  struct TColourCase {
    int32_t Alpha, Intensity;
    uint32_t Color;
  };
  // 0x1FF keeps only its low byte, 0xFF, as alpha. Intensity is repeated in red, green and blue:
  // 85 is 0x55, giving 0xFF555555.
  for (const TColourCase& Case : {TColourCase{255, 255, 0xFFFFFFFF}, TColourCase{255, 85, 0xFF555555},
                                  TColourCase{0x1FF, 0, 0xFF000000}, TColourCase{128, 1, 0x80010101}}) {
    SCOPED_TRACE(Case.Color);
    Device->DrawSpriteEx(0, 0, Info, 0, 0, 24, 24, Case.Alpha, Case.Intensity, 0, 100);
    const std::vector<TColorTexVertex> V = LastVertices<TColorTexVertex>();
    ASSERT_EQ(V.size(), 4u);
    for (const TColorTexVertex& Vertex : V) EXPECT_EQ(Vertex.Color, Case.Color);
  }
}

// One DrawSpriteEx call and the screen corners it must give, half-pixel shift included. Angle is
// in degrees, positive turning anticlockwise on the screen; Scale is a percentage.
struct TCornerCase {
  const char* Name;
  bool Centered;
  int32_t X, Y, Angle, Scale;
  std::array<TPoint, 4> Corners;  // top-left, top-right, bottom-right, bottom-left
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const TCornerCase& Case, std::ostream* Out) { *Out << Case.Name; }

// 24 x 24 source rectangles; 0.707107 is the sine table's entry for 45 degrees.
constexpr float S45 = 0.707107f;
// Uncentred, the top-left corner is the pivot: its two neighbours lie a scaled side away and the
// far corner a rounded diagonal R away. Centred, all four corners lie at the rounded half
// diagonal. Angle 0 skips this rounding, so its far corner is at 23.5, while a turn of 360 puts it
// at -0.5 + 34 x 0.707107, about 23.54.
const std::vector<TCornerCase> CornerCases{
    {"Plain", false, 0, 0, 0, 100, {{{-0.5f, -0.5f}, {23.5f, -0.5f}, {23.5f, 23.5f}, {-0.5f, 23.5f}}}},
    {"Doubled", false, 0, 0, 0, 200, {{{-0.5f, -0.5f}, {47.5f, -0.5f}, {47.5f, 47.5f}, {-0.5f, 47.5f}}}},
    {"ScaleZero", false, 5, 5, 0, 0, {{{4.5f, 4.5f}, {4.5f, 4.5f}, {4.5f, 4.5f}, {4.5f, 4.5f}}}},
    // R = rnd(FSqrt(1152)) = rnd(33.94) = 34 along D + A = 0 degrees.
    {"Turned45",
     false,
     10,
     10,
     45,
     100,
     {{{9.5f, 9.5f}, {9.5f + S45 * 24, 9.5f - S45 * 24}, {43.5f, 9.5f}, {9.5f + S45 * 24, 9.5f + S45 * 24}}}},
    // A whole turn still places the far corner by the rounded diagonal: 34 x 0.707107.
    {"Turned360",
     false,
     0,
     0,
     360,
     100,
     {{{-0.5f, -0.5f}, {23.5f, -0.5f}, {-0.5f + S45 * 34, -0.5f + S45 * 34}, {-0.5f, 23.5f}}}},
    // The top-right corner goes Width pixels straight above the top-left one.
    {"Turned90",
     false,
     50,
     50,
     90,
     100,
     {{{49.5f, 49.5f}, {49.5f, 25.5f}, {49.5f + S45 * 34, 49.5f - S45 * 34}, {73.5f, 49.5f}}}},
    {"TurnedMinus270",
     false,
     50,
     50,
     -270,
     100,
     {{{49.5f, 49.5f}, {49.5f, 25.5f}, {49.5f + S45 * 34, 49.5f - S45 * 34}, {73.5f, 49.5f}}}},
    // Scale 200: R = rnd(FSqrt(4608)) = rnd(67.88) = 68.
    {"Turned45Doubled",
     false,
     0,
     0,
     45,
     200,
     {{{-0.5f, -0.5f}, {-0.5f + S45 * 48, -0.5f - S45 * 48}, {67.5f, -0.5f}, {-0.5f + S45 * 48, -0.5f + S45 * 48}}}},
    {"Centred", true, 100, 100, 0, 100, {{{87.5f, 87.5f}, {111.5f, 87.5f}, {111.5f, 111.5f}, {87.5f, 111.5f}}}},
    {"CentredHalf", true, 100, 100, 0, 50, {{{93.5f, 93.5f}, {105.5f, 93.5f}, {105.5f, 105.5f}, {93.5f, 105.5f}}}},
    // Centred turns: R = rnd(FSqrt(288)) = 17 on the diagonals 135, 45, -45, -135 degrees.
    {"CentredTurned90",
     true,
     100,
     100,
     90,
     100,
     {{{99.5f - S45 * 17, 99.5f + S45 * 17},
       {99.5f - S45 * 17, 99.5f - S45 * 17},
       {99.5f + S45 * 17, 99.5f - S45 * 17},
       {99.5f + S45 * 17, 99.5f + S45 * 17}}}},
    // Scale applies to the rounded radius: 17 x 150 / 100 = 25.5.
    {"CentredTurned360Scaled",
     true,
     100,
     100,
     360,
     150,
     {{{99.5f - S45 * 25.5f, 99.5f - S45 * 25.5f},
       {99.5f + S45 * 25.5f, 99.5f - S45 * 25.5f},
       {99.5f + S45 * 25.5f, 99.5f + S45 * 25.5f},
       {99.5f - S45 * 25.5f, 99.5f + S45 * 25.5f}}}},
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// base beside TDrawTest's.
class TSpriteCornerTest : public TDrawTest, public ::testing::WithParamInterface<TCornerCase> {};

TEST_P(TSpriteCornerTest, CornersFollowTheTurnAndScale) {
  const TCornerCase& Case = GetParam();
  Device->SetCentered(Case.Centered);
  ASSERT_TRUE(Device->DrawSpriteEx(Case.X, Case.Y, Info, 8, 4, 24, 24, 255, 255, Case.Angle,
                                   Case.Scale));
  // The turn and scale are worked into the vertices themselves, so every case makes the same three
  // calls, with no transform set.
  EXPECT_EQ(Recorder.Texts(), (TTexts{"SetTexture(0, texture1)", "SetFVF(0x144)",
                                      "DrawPrimitiveUP(6, 2, data, 28)"}));
  const std::vector<TColorTexVertex> V = LastVertices<TColorTexVertex>();
  ASSERT_EQ(V.size(), 4u);
  for (size_t I = 0; I < 4; ++I) {
    SCOPED_TRACE(I);
    // Expected values are formed in float here and in extended precision by the device.
    EXPECT_FLOAT_EQ(V[I].X, Case.Corners[I].X);
    EXPECT_FLOAT_EQ(V[I].Y, Case.Corners[I].Y);
    // DrawSpriteEx sends depth 0, where DrawSprite sends 1.
    EXPECT_EQ(V[I].Z, 0.0f);
    EXPECT_EQ(V[I].RHW, 1.0f);
  }
  // Texture coordinates always come from the unscaled 24 x 24 source at (8, 4).
  const float U0 = 8.0f / 64, V0 = 4.0f / 32, U1 = 32.0f / 64, V1 = 28.0f / 32;
  EXPECT_EQ(V[0].U, U0);
  EXPECT_EQ(V[0].V, V0);
  EXPECT_EQ(V[1].U, U1);
  EXPECT_EQ(V[1].V, V0);
  EXPECT_EQ(V[2].U, U1);
  EXPECT_EQ(V[2].V, V1);
  EXPECT_EQ(V[3].U, U0);
  EXPECT_EQ(V[3].V, V1);
}

// The names become part of the test names, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TSpriteCornerTest, ::testing::ValuesIn(CornerCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TDrawTest, SpriteExAtNoTurnAndFullScaleMatchesDrawSprite) {
  // The odd size, 17 x 9, makes both draws halve an odd number when centred, so a difference in
  // rounding between them would show. Depth is left out of the comparison because the two draws
  // differ there.
  for (const bool Centered : {false, true}) {
    SCOPED_TRACE(Centered);
    Device->SetCentered(Centered);
    Device->DrawSprite(37, 11, Info, 3, 5, 17, 9);
    // Copied out before the second draw, which becomes the last one in the log.
    const std::vector<TTexVertex> Plain = LastVertices<TTexVertex>();
    Device->DrawSpriteEx(37, 11, Info, 3, 5, 17, 9, 255, 255, 0, 100);
    const std::vector<TColorTexVertex> Ex = LastVertices<TColorTexVertex>();
    ASSERT_EQ(Plain.size(), 4u);
    ASSERT_EQ(Ex.size(), 4u);
    for (size_t I = 0; I < 4; ++I) {
      EXPECT_EQ(Plain[I].X, Ex[I].X);
      EXPECT_EQ(Plain[I].Y, Ex[I].Y);
      EXPECT_EQ(Plain[I].U, Ex[I].U);
      EXPECT_EQ(Plain[I].V, Ex[I].V);
    }
  }
}

// Every whole-degree turn of two source rectangles at four scales, about the corner and the
// centre: the corners' bits hash the same on every platform. They are formed in long double,
// x87's 80 bits on x86-64 and a software quad on aarch64 and wasm32, rounded to whole degrees
// and to float on the way; the arm64 build's run of this suite under qemu and the browser
// build's under node check this hash against the x86-64 one.
TEST_F(TDrawTest, TurnedCornersAreTheSameBitsOnEveryPlatform) {
  uint64_t Hash = 0xCBF29CE484222325u;  // FNV-1a over the bits of every corner coordinate
  // Takes in a whole 32-bit word at a time, not single bytes as standard FNV-1a does, so a
  // bytewise routine would give another hash. Hashing the bits also tells 0.0 from -0.0, which
  // compare equal as floats.
  const auto Mix = [&Hash](float Value) {
    uint32_t Bits = 0;
    std::memcpy(&Bits, &Value, sizeof Bits);
    // The multiplication is meant to wrap modulo 2^64, which unsigned arithmetic defines.
    Hash = (Hash ^ Bits) * 0x100000001B3u;
  };
  struct TSource {
    int32_t Width, Height;
  };
  // The nesting order is part of the expected hash: reordering the loops or adding a scale changes
  // it even when every corner is right. There are 2 x 2 x 4 x 360 = 5760 draws, each adding eight
  // coordinates.
  for (const bool Centered : {false, true}) {
    Device->SetCentered(Centered);
    for (const TSource Source : {TSource{24, 24}, TSource{17, 9}}) {
      for (const int32_t Scale : {50, 100, 150, 200}) {
        for (int32_t Angle = 0; Angle < 360; ++Angle) {
          ASSERT_TRUE(Device->DrawSpriteEx(37, 11, Info, 3, 5, Source.Width, Source.Height, 255,
                                           255, Angle, Scale));
          for (const TPoint Corner : LastCorners()) {
            Mix(Corner.X);
            Mix(Corner.Y);
          }
        }
      }
    }
  }
  // A mismatch says that some bit changed, but not in which draw.
  EXPECT_EQ(Hash, 0xDA38289B9FE35DC2u);
}

TEST_F(TDrawTest, ExtremeAnglesStayDefined) {
  // Angles are whole degrees modulo 360, even where adding a corner direction would wrap.
  Device->DrawSpriteEx(0, 0, Info, 0, 0, 24, 24, 255, 255, INT32_MIN, 100);
  const std::array<TPoint, 4> Extreme = LastCorners();
  // INT32_MIN is -360 x 5965232 - 128, a turn of -128 degrees, which is the same as 232.
  Device->DrawSpriteEx(0, 0, Info, 0, 0, 24, 24, 255, 255, 232, 100);
  const std::array<TPoint, 4> Same = LastCorners();
  for (size_t I = 0; I < 4; ++I) {
    EXPECT_EQ(Extreme[I].X, Same[I].X);
    EXPECT_EQ(Extreme[I].Y, Same[I].Y);
  }
  Device->SetCentered(true);
  // Centred corners add directions of up to 135 degrees to the angle, which would pass INT32_MAX
  // if the angle were not reduced first. Only the draw's success is checked here.
  EXPECT_TRUE(Device->DrawSpriteEx(0, 0, Info, 0, 0, 24, 24, 255, 255, INT32_MAX, 100));
}

}  // namespace

// Texture-stage modulation, missing inputs, the alpha test and blending, each against the
// measured tables.
#include <gtest/gtest.h>

#include <vector>

#include "soft3d/PixelOps.h"
#include "tests/soft3d/SoftTestSupport.h"

namespace {

// Value goes unmasked into red, green and blue, so one comparison of the whole word checks three
// channels at once. Both arguments must stay within 0 to 255, or bits would spill into the
// neighbouring channel.
uint32_t Gray(uint32_t Alpha, uint32_t Value) {
  return (Alpha << 24) | (Value << 16) | (Value << 8) | Value;
}

// A 1x1 texture and a one-pixel quad at (X, Y): every bilinear tap is that texel.
void DrawPixel(TSoftFixture& Fixture, int32_t X, int32_t Y, uint32_t Color) {
  // Pixel centres lie at whole coordinates, so the half-pixel shift puts one centre in the middle
  // of the quad: X = 10 spans 9.5 to 10.5 and covers column 10 alone.
  const float X0 = X - 0.5f, Y0 = Y - 0.5f;
  DrawTexturedQuad(Fixture.Device(), X0, Y0, X0 + 1, Y0 + 1, 0.5f, 0.5f, 0.5f, 0.5f, Color);
}

TEST(SoftPixelOps, ModulateFollowsTheMeasuredTable) {
  // These values index both the rows (texel) and the columns (diffuse) of the table. They sit
  // around the rounding steps: 85 * 127 / 255 = 42.33 gives 42, while 85 * 128 / 255 = 42.67 gives
  // 43.
  const uint32_t Values[] = {0, 1, 85, 127, 128, 170, 254, 255};
  const uint32_t Table[8][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},          {0, 0, 0, 0, 1, 1, 1, 1},
      {0, 0, 28, 42, 43, 57, 85, 85},    {0, 0, 42, 63, 64, 85, 127, 127},
      {0, 1, 43, 64, 64, 85, 127, 128},  {0, 1, 57, 85, 85, 113, 169, 170},
      {0, 1, 85, 127, 127, 169, 253, 254}, {0, 1, 85, 127, 128, 170, 254, 255}};
  TSoftFixture Fixture;
  for (int T = 0; T < 8; ++T) {
    // Each texel value gets its own texture and its own row of eight pixels, so one frame holds
    // the whole table and a single readback at the end is enough.
    IDirect3DTexture9* Texture = Fixture.MakeTexture(1, 1, {Gray(255, Values[T])});
    Fixture.Device().SetTexture(0, Texture);
    for (int D = 0; D < 8; ++D) DrawPixel(Fixture, 10 + D, 10 + T, Gray(255, Values[D]));
    Texture->Release();
  }
  const std::vector<uint32_t> Frame = Fixture.ReadFrame();
  for (int T = 0; T < 8; ++T)
    for (int D = 0; D < 8; ++D)
      EXPECT_EQ(Frame[static_cast<size_t>(10 + T) * 640 + 10 + D], Gray(255, Table[T][D]))
          << "t " << Values[T] << " d " << Values[D];
}

// The measured rule for every pair, not only the table's: round(t*d/255).
TEST(SoftPixelOps, ModulateRoundsEveryProduct) {
  // 255 is odd, so no product falls exactly on a half and adding 127 before the division rounds to
  // nearest: 85 * 128 + 127 = 11007, and 11007 / 255 gives 43.
  for (uint32_t T = 0; T < 256; ++T)
    for (uint32_t D = 0; D < 256; ++D)
      ASSERT_EQ(Modulate8(T, D), (T * D + 127u) / 255u) << "t " << T << " d " << D;
}

TEST(SoftPixelOps, MissingInputsActAsOpaqueWhite) {
  TSoftFixture Fixture;
  Fixture.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  // No diffuse: the texel itself, blended with its own alpha 0x80 over black.
  IDirect3DTexture9* Texture = Fixture.MakeTexture(1, 1, {0x80402010u});
  // Expected at column 10: 0x40 * 0x80 / 255 = 32.1, so red is 0x20, and green and blue halve
  // likewise to 0x10 and 0x08. The black below adds nothing.
  Fixture.Device().SetTexture(0, Texture);
  const TTexVertex Quad[4] = {{9.5f, 9.5f, 0, 1, 0.5f, 0.5f}, {10.5f, 9.5f, 0, 1, 0.5f, 0.5f},
                              {10.5f, 10.5f, 0, 1, 0.5f, 0.5f}, {9.5f, 10.5f, 0, 1, 0.5f, 0.5f}};
  // 0x104 is a transformed position plus one texture coordinate pair, with no diffuse field, which
  // must match the layout of TTexVertex.
  Fixture.Device().SetFVF(0x104);
  Fixture.Device().DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Quad, sizeof(TTexVertex));
  Texture->Release();
  // Blending has to be off before the next quad: its alpha of 0x80 would otherwise halve 0xC06030
  // over black, and the check wants the colour whole.
  Fixture.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  // No texture: the diffuse colour.
  Fixture.Device().SetTexture(0, nullptr);
  DrawPixel(Fixture, 20, 10, 0x80C06030u);
  // A texture still bound under FVF 0x44 is sampled (at u = v = 0) and modulated.
  IDirect3DTexture9* Uniform = Fixture.MakeTexture(4, 4, std::vector<uint32_t>(16, 0xFF402010u));
  // Zero coordinates lie on a texel corner, where a bilinear lookup mixes wrapped neighbours; with
  // sixteen equal texels the mix is still 0x402010. Modulated, red becomes 0x40 * 0xC0 / 255 =
  // 48.2, or 0x30.
  Fixture.Device().SetTexture(0, Uniform);
  const TColorVertex Fill[4] = {{29.5f, 9.5f, 0, 1, 0xFFC06030u},
                                {30.5f, 9.5f, 0, 1, 0xFFC06030u},
                                {30.5f, 10.5f, 0, 1, 0xFFC06030u},
                                {29.5f, 10.5f, 0, 1, 0xFFC06030u}};
  Fixture.Device().SetFVF(0x44);
  Fixture.Device().DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Fill, sizeof(TColorVertex));
  Uniform->Release();
  const std::vector<uint32_t> Frame = Fixture.ReadFrame();
  EXPECT_EQ(Frame[10 * 640 + 10], 0xFF201008u);
  EXPECT_EQ(Frame[10 * 640 + 20], 0xFFC06030u);
  EXPECT_EQ(Frame[10 * 640 + 30], 0xFF300C03u);
}

// The pairs 1, 1 and 1, 127 decide this test: their products round to 0 in eight bits, yet the
// pixels must be kept. An alpha test on the rounded product would drop them.
TEST(SoftPixelOps, AlphaTestDropsExactlyWhenAFactorIsZero) {
  struct TCase {
    uint32_t TexelAlpha, DiffuseAlpha;
    bool Kept;
  } Cases[] = {{0, 255, false}, {255, 0, false}, {0, 0, false},   {1, 1, true},
               {1, 127, true},  {255, 255, true}, {128, 1, true}, {2, 64, true}};
  TSoftFixture Fixture;
  Fixture.Device().SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  int32_t X = 10;
  for (const TCase& Case : Cases) {
    IDirect3DTexture9* Texture = Fixture.MakeTexture(1, 1, {(Case.TexelAlpha << 24) | 0xFFFFFFu});
    Fixture.Device().SetTexture(0, Texture);
    // Texel and diffuse are both white, so a kept pixel is full white whatever its alpha, and a
    // dropped one shows the background.
    DrawPixel(Fixture, X++, 10, (Case.DiffuseAlpha << 24) | 0xFFFFFFu);
    Texture->Release();
  }
  const std::vector<uint32_t> Frame = Fixture.ReadFrame();
  X = 10;
  for (const TCase& Case : Cases)
    EXPECT_EQ(Frame[10 * 640 + X++] == 0xFFFFFFFFu, Case.Kept)
        << "texel " << Case.TexelAlpha << " diffuse " << Case.DiffuseAlpha;
}

// Rows are alphas, columns are source and destination pairs. The entries fit two products rounded
// separately and then added: alpha 1 with 128 over 127 gives 1 + 127 = 128, although the exact
// blend is 127.004.
TEST(SoftPixelOps, BlendFollowsTheMeasuredTable) {
  const uint32_t Alphas[] = {0, 1, 2, 64, 127, 128, 191, 254, 255};
  const uint32_t Pairs[7][2] = {{255, 0}, {255, 128}, {0, 255}, {200, 50},
                                {100, 200}, {128, 127}, {77, 180}};
  const uint32_t Table[9][7] = {
      {0, 128, 255, 50, 200, 127, 180},   {1, 128, 254, 51, 199, 128, 179},
      {2, 129, 253, 52, 199, 127, 180},   {64, 160, 191, 87, 175, 127, 154},
      {127, 191, 128, 125, 150, 128, 128}, {128, 192, 127, 125, 150, 127, 129},
      {191, 223, 64, 163, 125, 128, 103}, {254, 255, 1, 199, 101, 127, 78},
      {255, 255, 0, 200, 100, 128, 77}};
  TSoftFixture Fixture;
  for (int P = 0; P < 7; ++P) {
    // The right and bottom of the rectangle are exclusive, so this fills one row with the pair's
    // destination value. It must precede the blended quads, which read it.
    const D3DRECT Row{10, 10 + P, 20, 11 + P};
    Fixture.Device().Clear(1, &Row, D3DCLEAR_TARGET, Gray(255, Pairs[P][1]), 1, 0);
  }
  Fixture.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  for (int A = 0; A < 9; ++A)
    for (int P = 0; P < 7; ++P) {
      const float X = 10 + A - 0.5f, Y = 10 + P - 0.5f;
      Fixture.FillQuad(X, Y, X + 1, Y + 1, Gray(Alphas[A], Pairs[P][0]));
    }
  const std::vector<uint32_t> Frame = Fixture.ReadFrame();
  for (int A = 0; A < 9; ++A)
    for (int P = 0; P < 7; ++P)
      EXPECT_EQ(Frame[static_cast<size_t>(10 + P) * 640 + 10 + A] & 0xFFFFFFu,
                Gray(0, Table[A][P]))
          << "a " << Alphas[A] << " s " << Pairs[P][0] << " d " << Pairs[P][1];
}

// Differing vertex colours interpolate per channel. Wine's rounding of interpolated colours
// was not measured (the game never draws such fans), so one unit either way is allowed.
TEST(SoftPixelOps, DiffuseInterpolatesAcrossTheFan) {
  TSoftFixture Fixture;
  // The ramp spans 256 pixels from -0.5, so the centre of pixel X lies (X + 0.5) / 256 of the way
  // along: about 0.5 at the left and 254.5 at the right.
  const TColorVertex Ramp[4] = {{-0.5f, 9.5f, 0, 1, 0xFF000000u},
                                {255.5f, 9.5f, 0, 1, 0xFFFF0000u},
                                {255.5f, 19.5f, 0, 1, 0xFFFF0000u},
                                {-0.5f, 19.5f, 0, 1, 0xFF000000u}};
  Fixture.Device().SetFVF(0x44);
  ASSERT_EQ(Fixture.Device().DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Ramp, sizeof(TColorVertex)),
            D3D_OK);
  const std::vector<uint32_t> Frame = Fixture.ReadFrame();
  for (int32_t Y = 10; Y < 20; ++Y)
    for (int32_t X = 0; X < 256; ++X) {
      const double Expected = 255.0 * (X + 0.5) / 256.0;
      const double Red = (Frame[static_cast<size_t>(Y) * 640 + X] >> 16) & 0xFF;
      EXPECT_NEAR(Red, Expected, 1.0) << X << "," << Y;
      EXPECT_EQ(Frame[static_cast<size_t>(Y) * 640 + X] & 0xFFFFu, 0u);
    }
}

TEST(SoftPixelOps, Mul8IsOneLowOnlyNearTheHalf) {
  // 191 * 253 / 255 is 189.502, which rounds to 190, so this pair pins one of the low results.
  EXPECT_EQ(Mul8(191, 253), 189u);
  int Lower = 0;
  for (uint32_t X = 0; X < 256; ++X)
    for (uint32_t Y = 0; Y < 256; ++Y) {
      const uint32_t Exact = (X * Y * 2 + 255) / 510;  // round(x*y/255), halves up
      // The subtraction is unsigned: a Mul8 above Exact would wrap to a huge number and fail too,
      // so this one check allows equal or one low and nothing else.
      ASSERT_LE(Exact - Mul8(X, Y), 1u);
      Lower += Mul8(X, Y) != Exact;
    }
  EXPECT_EQ(Lower, 24);
}

}  // namespace

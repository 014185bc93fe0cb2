// Texture sampling: 1:1 texel copies, WRAP at the edges, bilinear weights at 2x, and the fast
// paths against the general per-pixel path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "soft3d/FanRenderer.h"
#include "tests/soft3d/SoftTestSupport.h"

namespace {

// The fixed seed makes each run use the same texels. Alpha is forced to 255 so that a texel can be
// compared directly with an opaque pixel read back from the frame.
std::vector<uint32_t> RandomTexels(int32_t Width, int32_t Height, uint32_t Seed) {
  std::mt19937 Random(Seed);
  std::vector<uint32_t> Texels(static_cast<size_t>(Width) * Height);
  for (uint32_t& Texel : Texels) Texel = static_cast<uint32_t>(Random()) | 0xFF000000u;
  return Texels;
}

// A texel rectangle and the pixel where its top left corner lands. It must lie inside both the
// texture and the 640 x 480 frame, because the expected value is looked up without wrapping or
// clipping.
struct TCopyCase {
  int32_t TexWidth, TexHeight, SrcX, SrcY, Width, Height, X, Y;
};

TEST(SoftSampling, UnscaledSpritesCopyTexelsExactly) {
  // The cases touch the frame's corners, a sprite one texel wide, a nearly full-screen copy, and
  // sizes such as 100 x 50 whose texture coordinates are not exact in a float.
  const TCopyCase Cases[] = {{64, 64, 0, 0, 64, 64, 0, 0},       {64, 64, 5, 9, 40, 33, 100, 37},
                             {64, 64, 17, 3, 47, 61, 333, 211},  {64, 64, 0, 0, 64, 64, 576, 416},
                             {64, 64, 63, 0, 1, 30, 13, 450},    {100, 50, 0, 0, 100, 50, 7, 9},
                             {100, 50, 3, 1, 97, 49, 531, 429},  {432, 96, 48, 24, 24, 24, 300, 200},
                             {1024, 1024, 383, 543, 639, 479, 1, 1}};
  for (const TCopyCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.TexWidth << "x" << Case.TexHeight << " at " << Case.X
                                    << "," << Case.Y);
    // The vertex format with a diffuse colour and the one without must both give the plain texels.
    for (const bool WithDiffuse : {true, false}) {
      TSoftFixture Fixture;
      const std::vector<uint32_t> Texels = RandomTexels(Case.TexWidth, Case.TexHeight, 3);
      IDirect3DTexture9* Texture = Fixture.MakeTexture(Case.TexWidth, Case.TexHeight, Texels);
      Fixture.Device().SetTexture(0, Texture);
      // With the quad starting half a pixel early, the first pixel's centre falls on the centre of
      // texel SrcX, SrcY, and each step right or down moves one whole texel. Bilinear weights for
      // the neighbours are then zero, which makes an exact copy possible.
      const float X0 = Case.X - 0.5f, Y0 = Case.Y - 0.5f;
      const float U0 = static_cast<float>(Case.SrcX) / Case.TexWidth;
      const float V0 = static_cast<float>(Case.SrcY) / Case.TexHeight;
      const float U1 = U0 + static_cast<float>(Case.Width) / Case.TexWidth;
      const float V1 = V0 + static_cast<float>(Case.Height) / Case.TexHeight;
      if (WithDiffuse) {
        DrawTexturedQuad(Fixture.Device(), X0, Y0, X0 + Case.Width, Y0 + Case.Height, U0, V0, U1,
                         V1);
      } else {
        const TTexVertex Quad[4] = {{X0, Y0, 0, 1, U0, V0},
                                    {X0 + Case.Width, Y0, 0, 1, U1, V0},
                                    {X0 + Case.Width, Y0 + Case.Height, 0, 1, U1, V1},
                                    {X0, Y0 + Case.Height, 0, 1, U0, V1}};
        Fixture.Device().SetFVF(0x104);
        Fixture.Device().DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Quad, sizeof(TTexVertex));
      }
      const std::vector<uint32_t> Frame = Fixture.ReadFrame();
      // The whole frame is scanned, so stray pixels outside the sprite count as well. A single
      // counter keeps a failure to one message instead of up to 307200.
      int64_t Mismatches = 0;
      for (int32_t Y = 0; Y < 480; ++Y)
        for (int32_t X = 0; X < 640; ++X) {
          const bool Inside = X >= Case.X && X < Case.X + Case.Width && Y >= Case.Y &&
                              Y < Case.Y + Case.Height;
          const uint32_t Expected =
              Inside ? Texels[static_cast<size_t>(Y - Case.Y + Case.SrcY) * Case.TexWidth + X -
                              Case.X + Case.SrcX]
                     : 0xFF000000u;
          if (Frame[static_cast<size_t>(Y) * 640 + X] != Expected) ++Mismatches;
        }
      EXPECT_EQ(Mismatches, 0);
      Texture->Release();
    }
  }
}

// Red 0x20 in column 0, 0xC8 in column 63, 0x80 elsewhere; green 0x30 in row 0, 0xF0 in row
// 63, 0x80 elsewhere.
std::vector<uint32_t> EdgeTexels() {
  std::vector<uint32_t> Texels(64 * 64);
  for (uint32_t Row = 0; Row < 64; ++Row)
    for (uint32_t Column = 0; Column < 64; ++Column) {
      // Distinct edge values make wrapping visible: half of 0xC8 and half of 0x20 is 0x74, whereas
      // clamping would show 0xC8 or 0x20 and the interior 0x80.
      const uint32_t Red = Column == 0 ? 0x20 : Column == 63 ? 0xC8 : 0x80;
      const uint32_t Green = Row == 0 ? 0x30 : Row == 63 ? 0xF0 : 0x80;
      Texels[Row * 64 + Column] = 0xFF000000u | (Red << 16) | (Green << 8);
    }
  return Texels;
}

TEST(SoftSampling, WrapAtTheTextureEdges) {
  // At u = 63.75 / 64 the lookup lies a quarter of the way from column 63 to column 0: (200 * 192
  // + 32 * 64 + 128) >> 8 = 158, or 0x9E. At u = -0.25 / 64 it lands on the same spot one texture
  // width lower and must agree.
  struct TCase {
    float U, V;
    uint32_t Red, Green;
  } Cases[] = {
      {63.5f / 64, 10.5f / 64, 0xC8, 0x80}, {63.75f / 64, 10.5f / 64, 0x9E, 0x80},
      {1.0f, 10.5f / 64, 0x74, 0x80},       {0.0f, 10.5f / 64, 0x74, 0x80},
      {-0.25f / 64, 10.5f / 64, 0x9E, 0x80}, {1 + 10.5f / 64, 10.5f / 64, 0x80, 0x80},
      {10.5f / 64, 63.5f / 64, 0x80, 0xF0}, {10.5f / 64, 1.0f, 0x80, 0x90},
      {10.5f / 64, 0.0f, 0x80, 0x90},
  };
  TSoftFixture Fixture;
  IDirect3DTexture9* Texture = Fixture.MakeTexture(64, 64, EdgeTexels());
  Fixture.Device().SetTexture(0, Texture);
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << "u " << Case.U << " v " << Case.V);
    // Equal coordinates at all corners keep the lookup constant over the quad, so the pixel
    // samples exactly the case's u and v.
    DrawTexturedQuad(Fixture.Device(), 99.5f, 49.5f, 100.5f, 50.5f, Case.U, Case.V, Case.U,
                     Case.V);
    // Each case overwrites the same pixel, so the frame has to be read back inside the loop.
    const uint32_t Pixel = Fixture.ReadFrame()[50 * 640 + 100];
    EXPECT_EQ((Pixel >> 16) & 0xFF, Case.Red);
    EXPECT_EQ((Pixel >> 8) & 0xFF, Case.Green);
  }
  Texture->Release();
}

TEST(SoftSampling, WholeSpriteOnTexelCentresShowsNoWrap) {
  TSoftFixture Fixture;
  IDirect3DTexture9* Texture = Fixture.MakeTexture(64, 64, EdgeTexels());
  Fixture.Device().SetTexture(0, Texture);
  // Pixels 100 to 163 meet texel centres 0 to 63, so the outermost pixels must show the pure edge
  // colours with nothing mixed in from the opposite side.
  DrawTexturedQuad(Fixture.Device(), 99.5f, 99.5f, 163.5f, 163.5f, 0, 0, 1, 1);
  // The same sprite at whole coordinates samples texel boundaries: a 50/50 mix that wraps.
  DrawTexturedQuad(Fixture.Device(), 300, 100, 364, 164, 0, 0, 1, 1);
  const std::vector<uint32_t> Frame = Fixture.ReadFrame();
  EXPECT_EQ((Frame[120 * 640 + 100] >> 16) & 0xFF, 0x20u);
  EXPECT_EQ((Frame[120 * 640 + 163] >> 16) & 0xFF, 0xC8u);
  EXPECT_EQ((Frame[100 * 640 + 120] >> 8) & 0xFF, 0x30u);
  EXPECT_EQ((Frame[163 * 640 + 120] >> 8) & 0xFF, 0xF0u);
  // Pixel 300 has its centre on the quad's left edge, where u is 0, so it blends columns 63 and 0
  // evenly: (0xC8 + 0x20) / 2 = 0x74.
  EXPECT_EQ((Frame[120 * 640 + 300] >> 16) & 0xFF, 0x74u);
  Texture->Release();
}

// The measured bilinear rule, written out independently: 8-bit weights rounded from the
// fraction, horizontal pass then vertical, each (a*(256-w) + b*w + 128) >> 8.
uint32_t ModelBilinear(const std::vector<uint32_t>& Texels, int32_t W, int32_t H, double S,
                       double T) {
  // Splits a position in texels into the lower texel index, wrapped into the texture, and the
  // 8-bit weight of the next one. For size 8, -0.25 has floor -1 and fraction 0.75, giving index 7
  // and weight 192.
  auto Split = [](double Value, int32_t Size, int32_t& I0, uint32_t& Weight) {
    double Floor = std::floor(Value);
    long Rounded = std::lround((Value - Floor) * 256);
    // A fraction of 511/512 or more rounds to 256, which is a whole texel: 3.999 becomes texel 4
    // with weight 0.
    if (Rounded == 256) Floor += 1, Rounded = 0;
    // The remainder of a negative number is negative or zero in C++, so Size is added and the
    // remainder taken again: -1 becomes 7 for size 8.
    I0 = static_cast<int32_t>(((static_cast<long>(Floor) % Size) + Size) % Size);
    Weight = static_cast<uint32_t>(Rounded);
  };
  int32_t I0, J0;
  uint32_t A, B;
  Split(S, W, I0, A);
  Split(T, H, J0, B);
  // The second tap wraps as well, so the last column pairs with column 0 and the last row with row
  // 0.
  const int32_t I1 = (I0 + 1) % W, J1 = (J0 + 1) % H;
  uint32_t Out = 0;
  for (int Shift = 0; Shift < 32; Shift += 8) {
    auto C = [&](int32_t I, int32_t J) { return (Texels[J * W + I] >> Shift) & 0xFF; };
    // The weights sum to 256, so the largest value is (255 * 256 + 128) >> 8 = 255 and no channel
    // overflows its byte. Top and Bottom are rounded here, before the vertical pass, so swapping
    // the passes could change the result.
    const uint32_t Top = (C(I0, J0) * (256 - A) + C(I1, J0) * A + 128) >> 8;
    const uint32_t Bottom = (C(I0, J1) * (256 - A) + C(I1, J1) * A + 128) >> 8;
    Out |= ((Top * (256 - B) + Bottom * B + 128) >> 8) << Shift;
  }
  return Out;
}

TEST(SoftSampling, BilinearAtTwiceTheSizeFollowsTheEightBitTwoPassRule) {
  TSoftFixture Fixture;
  const std::vector<uint32_t> Texels = RandomTexels(8, 8, 11);
  IDirect3DTexture9* Texture = Fixture.MakeTexture(8, 8, Texels);
  Fixture.Device().SetTexture(0, Texture);
  DrawTexturedQuad(Fixture.Device(), 9.5f, 19.5f, 25.5f, 35.5f, 0, 0, 1, 1);
  const std::vector<uint32_t> Frame = Fixture.ReadFrame();
  for (int32_t Y = 20; Y < 36; ++Y)
    for (int32_t X = 10; X < 26; ++X) {
      // Pixel X is X - 9.5 pixels into the quad, two pixels cover one texel, and the final half
      // turns a position into a distance from texel centres. X = 10 gives -0.25, which wraps to
      // texel 7 with weight 192; X = 11 gives 0.25, weight 64.
      const double S = (X - 9.5) / 16 * 8 - 0.5;
      const double T = (Y - 19.5) / 16 * 8 - 0.5;
      EXPECT_EQ(Frame[static_cast<size_t>(Y) * 640 + X],
                ModelBilinear(Texels, 8, 8, S, T) | 0xFF000000u)
          << X << "," << Y;
    }
  Texture->Release();
}

// Random sprites drawn once with every fast path allowed and once through the general
// per-pixel path only: the pixels, X byte included, must be identical.
TEST(SoftSampling, FastPathsEqualTheGeneralPath) {
  // The target is smaller than the range of positions below, so sprites also hang over each border
  // or miss the target altogether, which brings clipping into the comparison.
  constexpr int32_t Width = 200, Height = 150;
  std::mt19937 Random(5);
  const std::vector<uint32_t> TexelsStore = [] {
    std::vector<uint32_t> Texels = RandomTexels(72, 40, 9);
    // Alpha 0 or 255, as the tile sheet has, plus a few partial values.
    for (size_t I = 0; I < Texels.size(); ++I)
      Texels[I] = (Texels[I] & 0xFFFFFFu) | ((I % 7 == 0) ? 0u : (I % 11 == 0) ? 0x7F000000u
                                                                             : 0xFF000000u);
    return Texels;
  }();
  // The view refers to the texels in TexelsStore, which therefore has to outlive the draws and the
  // flush.
  const TTexelView Texture{TexelsStore.data(), 72, 40, 72};
  std::uniform_int_distribution<int> Coin(0, 3);
  std::uniform_int_distribution<int> Position(-30, 220);
  std::uniform_int_distribution<int> Size(1, 40);
  // Start texels run well below 0 and beyond the 72 x 40 texture, so many sprites wrap, some of
  // them in the middle of a row or column.
  std::uniform_int_distribution<int> Texel(-80, 150);
  const uint32_t Colors[] = {0xFFFFFFFFu, 0xFF555555u, 0xFFAAAAAAu,
                             0x80FFFFFFu, 0x00FFFFFFu, 0xFF7F3A91u};
  for (int Trial = 0; Trial < 1000; ++Trial) {
    TPipelineState State;
    State.Color = State.Alpha = TCombine::Modulate;
    State.MagFilter = State.MinFilter = Coin(Random) == 0 ? TFilter::Point : TFilter::Linear;
    // Both triangles of these quads turn clockwise: culled under Clockwise only.
    const TCull Culls[] = {TCull::None, TCull::None, TCull::Clockwise, TCull::CounterClockwise};
    // None is listed twice, so about half of the trials draw without culling.
    State.Cull = Culls[Coin(Random)];
    State.AlphaBlend = Coin(Random) == 0;
    State.AlphaTest = Coin(Random) == 0;
    State.AlphaFunc = TCompare::NotEqual;
    // Three quarters of the positions sit on half pixels, where pixel and texel centres can line
    // up; the others are shifted so that lookups fall between texels.
    const float X = static_cast<float>(Position(Random)) - (Coin(Random) == 0 ? 0.0f : 0.5f);
    const float Y = static_cast<float>(Position(Random)) - (Coin(Random) == 0 ? 0.25f : 0.5f);
    const float W = static_cast<float>(Size(Random)), H = static_cast<float>(Size(Random));
    // Mostly unscaled, sometimes scaled.
    const float Scale = Coin(Random) == 0 ? 1.5f : 1.0f;
    // Sometimes nudged off the texel centres by up to 1/256 texel: near and past the
    // deviation below which a lookup still reads one texel whole.
    const float Nudge = Coin(Random) == 0 ? static_cast<float>(Texel(Random)) / (230.0f * 256) : 0.0f;
    const float U0 = (static_cast<float>(Texel(Random)) + Nudge) / 72,
                V0 = (static_cast<float>(Texel(Random)) - Nudge) / 40;
    // The texture span ignores Scale while the quad's size includes it, so a scale of 1.5 spreads
    // W texels over 1.5 * W pixels.
    const float U1 = U0 + W / 72, V1 = V0 + H / 40;
    const uint32_t Color = Colors[static_cast<size_t>(Trial) % std::size(Colors)];
    const std::vector<TDrawVertex> Quad = {{X, Y, U0, V0, Color},
                                           {X + W * Scale, Y, U1, V0, Color},
                                           {X + W * Scale, Y + H * Scale, U1, V1, Color},
                                           {X, Y + H * Scale, U0, V1, Color}};
    // Both targets start from the same nonblack colour, so blending has something to read and
    // untouched pixels compare equal.
    std::vector<uint32_t> Fast(Width * Height, 0xFF102030u), General(Fast);
    TFanRenderer Renderer;
    Renderer.DrawFan(TSurfaceView{Fast.data(), Width, Height, Width}, &Texture, State, Quad,
                     TRenderPath::Fastest);
    Renderer.DrawFan(TSurfaceView{General.data(), Width, Height, Width}, &Texture, State, Quad,
                     TRenderPath::GeneralOnly);
    // Drawing may still be pending in the renderer, so the targets are compared only after the
    // flush.
    Renderer.Flush();
    ASSERT_EQ(Fast, General) << "trial " << Trial << " at " << X << "," << Y;
  }
}

TEST(SoftSampling, UntexturedFillsEqualTheGeneralPath) {
  constexpr int32_t Width = 160, Height = 120;
  TPipelineState State;
  State.Color = State.Alpha = TCombine::Modulate;
  State.Cull = TCull::None;
  // The far corners reach x = 30090 and y = -59990 on a 160 x 120 target, so edge and clipping
  // arithmetic must stay exact at coordinates far outside it.
  const std::vector<TDrawVertex> Shadow = {{90, 10, 0, 0, 0xFF000000u},
                                           {90 + 20 * 1500, 10 - 40 * 1500, 0, 0, 0xFF000000u},
                                           {90 + 20 * 1500, 34 - 40 * 1500, 0, 0, 0xFF000000u},
                                           {90, 34, 0, 0, 0xFF000000u}};
  std::vector<uint32_t> Fast(Width * Height, 0xFF808080u), General(Fast);
  TFanRenderer Renderer;
  Renderer.DrawFan(TSurfaceView{Fast.data(), Width, Height, Width}, nullptr, State, Shadow);
  Renderer.Flush();
  Renderer.DrawFan(TSurfaceView{General.data(), Width, Height, Width}, nullptr, State, Shadow,
                   TRenderPath::GeneralOnly);
  Renderer.Flush();
  EXPECT_EQ(Fast, General);
}

// Runs of opaque fills as the shadow pass draws them, merged per colour on the fast path:
// triangles, convex fans, far-reaching quads and rectangles, vertices on pixel centres, on
// half pixels and anywhere, both windings, two colours so that batches are written out
// between fills, and culling.
TEST(SoftSampling, RandomOpaqueFillRunsEqualTheGeneralPath) {
  constexpr int32_t Width = 160, Height = 120;
  std::mt19937 Random(23);
  std::uniform_int_distribution<int> Kind(0, 3), Coin(0, 1), Sides(3, 10), Snap(0, 2);
  std::uniform_real_distribution<float> Near(-20.0f, 180.0f), Radius(1.0f, 90.0f);
  std::uniform_real_distribution<float> Angle(0.0f, 6.2831853f);
  const uint32_t Colors[] = {0xFF000000u, 0xFF00FF00u};
  for (int Trial = 0; Trial < 300; ++Trial) {
    TPipelineState State;
    State.Color = State.Alpha = TCombine::Modulate;
    const TCull Culls[] = {TCull::None, TCull::Clockwise, TCull::CounterClockwise};
    // Taking turns by trial number gives each culling mode exactly 100 of the 300 trials.
    State.Cull = Culls[Trial % 3];
    std::vector<uint32_t> Fast(Width * Height, 0xFF808080u), General(Fast);
    // Two renderers keep the runs apart: the fast one can hold its batch across fills without the
    // general draws coming in between.
    TFanRenderer FastRenderer, GeneralRenderer;
    for (int Fill = 0; Fill < 6; ++Fill) {
      std::vector<std::pair<float, float>> Points;
      const float Cx = Near(Random), Cy = Near(Random) * 0.75f;
      switch (Kind(Random)) {
        case 0:  // a triangle
          for (int I = 0; I < 3; ++I) Points.emplace_back(Near(Random), Near(Random) * 0.75f);
          break;
        case 1: {  // a convex fan
          const int Count = Sides(Random);
          const float R = Radius(Random), Turn = Angle(Random);
          // Corners at equal angles on a circle make a convex polygon, in order, as a triangle fan
          // needs to cover its outline without overlap.
          for (int I = 0; I < Count; ++I) {
            const float A = Turn + 6.2831853f * static_cast<float>(I) / static_cast<float>(Count);
            Points.emplace_back(Cx + R * std::cos(A), Cy + R * std::sin(A));
          }
          break;
        }
        case 2: {  // a wall cell's shadow from an eye near the target
          const float Ex = Near(Random), Ey = Near(Random) * 0.75f;
          const bool Vertical = Coin(Random) == 0;
          const float P3x = Vertical ? Cx : Cx + 24, P3y = Vertical ? Cy + 24 : Cy;
          // The cell's edge is 24 pixels long, and the two middle points push its ends away from
          // the eye at Ex, Ey by a factor of 1500: an end 20 pixels from the eye lands 30000
          // pixels away. The order walks round the outline.
          Points = {{Cx, Cy},
                    {Ex + (Cx - Ex) * 1500, Ey + (Cy - Ey) * 1500},
                    {Ex + (P3x - Ex) * 1500, Ey + (P3y - Ey) * 1500},
                    {P3x, P3y}};
          break;
        }
        default: {  // a rectangle
          const float W = Radius(Random), H = Radius(Random);
          Points = {{Cx, Cy}, {Cx + W, Cy}, {Cx + W, Cy + H}, {Cx, Cy + H}};
          break;
        }
      }
      const int Rounding = Snap(Random);
      std::vector<TDrawVertex> Fan;
      const uint32_t Color = Colors[Coin(Random)];
      for (auto [X, Y] : Points) {
        // On pixel centres, on half pixels, or anywhere.
        if (Rounding == 0) X = std::round(X), Y = std::round(Y);
        // The remaining value, 2, leaves the point as it is. Rounding can make neighbouring
        // corners of a small polygon coincide, so triangles without area are covered too.
        if (Rounding == 1) X = std::round(X) + 0.5f, Y = std::round(Y) + 0.5f;
        Fan.push_back(TDrawVertex{X, Y, 0, 0, Color});
      }
      // Reversal keeps the outline but flips the winding, so the opposite culling mode applies,
      // and it moves the fan's pivot to the former last point.
      if (Coin(Random)) std::reverse(Fan.begin(), Fan.end());
      FastRenderer.DrawFan(TSurfaceView{Fast.data(), Width, Height, Width}, nullptr, State, Fan);
      GeneralRenderer.DrawFan(TSurfaceView{General.data(), Width, Height, Width}, nullptr, State,
                              Fan, TRenderPath::GeneralOnly);
    }
    // The flush waits until all six fills are queued, so merging across fills is really exercised.
    // GeneralRenderer gets none: the comparison counts on the general path having written its
    // pixels when DrawFan returns.
    FastRenderer.Flush();
    ASSERT_EQ(Fast, General) << "trial " << Trial;
  }
}

}  // namespace

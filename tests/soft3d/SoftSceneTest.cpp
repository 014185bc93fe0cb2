// Whole scenes through the software device, with the merged fills it holds back: scenes of
// clears, tiles, shadows and figures in any order must give the general path's pixels, and
// texels changed or freed after a draw must not reach the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "soft3d/RenderPath.h"
#include "tests/soft3d/SoftTestSupport.h"

namespace {

constexpr int32_t SheetWidth = 48, SheetHeight = 40;

// Alpha 0 or 255 as the tile sheet has, and a few partial values.
std::vector<uint32_t> SheetTexels(uint32_t Seed) {
  std::mt19937 Random(Seed);
  std::vector<uint32_t> Texels(static_cast<size_t>(SheetWidth) * SheetHeight);
  for (size_t I = 0; I < Texels.size(); ++I) {
    const uint32_t Alpha = I % 9 == 0 ? 0u : I % 13 == 0 ? 0x80u : 0xFFu;
    Texels[I] = (static_cast<uint32_t>(Random()) & 0xFFFFFFu) | (Alpha << 24);
  }
  return Texels;
}

// A sprite as the game draws one: texel (SrcX, SrcY) at pixel (X, Y), W x H, unscaled unless
// Scale says otherwise.
void DrawSprite(IDirect3DDevice9& Device, float X, float Y, float SrcX, float SrcY, float W,
                float H, uint32_t Color, float Scale = 1.0f) {
  const float X0 = X - 0.5f, Y0 = Y - 0.5f, X1 = X0 + W * Scale, Y1 = Y0 + H * Scale;
  const float U0 = SrcX / SheetWidth, V0 = SrcY / SheetHeight;
  const float U1 = (SrcX + W) / SheetWidth, V1 = (SrcY + H) / SheetHeight;
  DrawTexturedQuad(Device, X0, Y0, X1, Y1, U0, V0, U1, V1, Color);
}

// Draws one random scene of Seed: clears whole and in part, opaque tiles, shaded and blended
// sprites, shadow quads and other fills, scaled sprites that take the general path, and a
// second texture, in random order.
void DrawRandomScene(TSoftFixture& Fixture, IDirect3DTexture9* Sheet, IDirect3DTexture9* Other,
                     uint32_t Seed) {
  IDirect3DDevice9& Device = Fixture.Device();
  std::mt19937 Random(Seed);
  std::uniform_int_distribution<int> Kind(0, 9), Coin(0, 1), Position(-30, 170), Src(-10, 60),
      Size(1, 30);
  // Uneven channels too: products of multiples of 85 never land where rounding differs.
  const uint32_t Diffuses[] = {0xFFFFFFFFu, 0xFF555555u, 0xFFAAAAAAu, 0x80FFFFFFu, 0xFF7F3A91u};
  Device.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF200080u, 1.0f, 0);
  Device.BeginScene();
  for (int Op = 0; Op < 40; ++Op) {
    const float X = static_cast<float>(Position(Random)), Y = static_cast<float>(Position(Random));
    const float W = static_cast<float>(Size(Random)), H = static_cast<float>(Size(Random));
    switch (Kind(Random)) {
      case 0: case 1: case 2:  // opaque tiles
        Device.SetTexture(0, Coin(Random) ? Sheet : Other);
        DrawSprite(Device, X, Y, static_cast<float>(Src(Random)), static_cast<float>(Src(Random)), W,
                   H, 0xFFFFFFFFu);
        break;
      case 3: {  // figures: blended, tested, modulated
        Device.SetTexture(0, Sheet);
        Device.SetRenderState(D3DRS_ALPHABLENDENABLE, Coin(Random));
        Device.SetRenderState(D3DRS_ALPHATESTENABLE, Coin(Random));
        DrawSprite(Device, X, Y, static_cast<float>(Src(Random)), static_cast<float>(Src(Random)), W,
                   H, Diffuses[Random() % 5]);
        Device.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        Device.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        break;
      }
      case 4: case 5: {  // a shadow from an eye somewhere near
        const float Ex = static_cast<float>(Position(Random)), Ey = static_cast<float>(Position(Random));
        ASSERT_EQ(Fixture.FillFan({X, Y, Ex + (X - Ex) * 1500, Ey + (Y - Ey) * 1500,
                                   Ex + (X + W - Ex) * 1500, Ey + (Y + H - Ey) * 1500, X + W, Y + H},
                                  0xFF000000u),
                  D3D_OK);
        break;
      }
      case 6:  // a fill of another colour
        ASSERT_EQ(Fixture.FillQuad(X, Y, X + W, Y + H, 0xFF00FF00u), D3D_OK);
        break;
      case 7: {  // a clear of part of the target
        const D3DRECT Rect{static_cast<LONG>(X), static_cast<LONG>(Y), static_cast<LONG>(X + W),
                           static_cast<LONG>(Y + H)};
        Device.Clear(1, &Rect, D3DCLEAR_TARGET, 0xFF4080C0u, 1.0f, 0);
        break;
      }
      case 8:  // scaled: the general path, which writes at once
        Device.SetTexture(0, Sheet);
        DrawSprite(Device, X, Y, static_cast<float>(Src(Random)), static_cast<float>(Src(Random)), W,
                   H, 0xFFFFFFFFu, 1.5f);
        break;
      default:  // a scene boundary between draws
        Device.EndScene();
        Device.BeginScene();
        break;
    }
  }
  Device.EndScene();
}

class SoftScenes : public ::testing::Test {
protected:
  void TearDown() override { SetSoftRenderPath(TRenderPath::Fastest); }
};

TEST_F(SoftScenes, RandomScenesEqualTheGeneralPath) {
  TSoftFixture Fixture(160, 120);
  IDirect3DTexture9* Sheet = Fixture.MakeTexture(SheetWidth, SheetHeight, SheetTexels(3));
  IDirect3DTexture9* Other = Fixture.MakeTexture(SheetWidth, SheetHeight, SheetTexels(4));
  ASSERT_NE(Sheet, nullptr);
  ASSERT_NE(Other, nullptr);
  for (uint32_t Seed = 0; Seed < 300; ++Seed) {
    SetSoftRenderPath(TRenderPath::Fastest);
    DrawRandomScene(Fixture, Sheet, Other, Seed);
    const std::vector<uint32_t> Fast = Fixture.ReadFrame();
    SetSoftRenderPath(TRenderPath::GeneralOnly);
    DrawRandomScene(Fixture, Sheet, Other, Seed);
    const std::vector<uint32_t> General = Fixture.ReadFrame();
    ASSERT_EQ(Fast, General) << "scene " << Seed;
  }
  Fixture.Device().SetTexture(0, nullptr);
  Sheet->Release();
  Other->Release();
}

// The texels a sprite reads are those of the moment it is drawn, even when the texture is
// rewritten or freed before the scene ends.
TEST_F(SoftScenes, TexelsChangedOrFreedAfterADrawDoNotReachTheFrame) {
  for (const bool Free : {false, true}) {
    TSoftFixture Fixture(64, 48);
    IDirect3DDevice9& Device = Fixture.Device();
    const std::vector<uint32_t> Texels(static_cast<size_t>(SheetWidth) * SheetHeight, 0xFF123456u);
    IDirect3DTexture9* Sheet = Fixture.MakeTexture(SheetWidth, SheetHeight, Texels);
    ASSERT_NE(Sheet, nullptr);
    Device.BeginScene();
    Device.SetTexture(0, Sheet);
    DrawSprite(Device, 0, 0, 0, 0, 24, 24, 0xFFFFFFFFu);
    Device.SetTexture(0, nullptr);
    if (Free) {
      Sheet->Release();
    } else {
      D3DLOCKED_RECT Locked{};
      ASSERT_EQ(Sheet->LockRect(0, &Locked, nullptr, 0), D3D_OK);
      std::memset(Locked.pBits, 0xEE, static_cast<size_t>(Locked.Pitch) * SheetHeight);
      Sheet->UnlockRect(0);
    }
    Device.EndScene();
    const std::vector<uint32_t> Frame = Fixture.ReadFrame();
    EXPECT_EQ(CountPixels(Frame, 0xFF123456u), 24 * 24) << (Free ? "freed" : "rewritten");
    if (!Free) Sheet->Release();
  }
}

// The shadow quad of the cell box [L, R] x [T, B] seen from (Ex, Ey), the eye outside it: the
// ends of the box's outline and their images pushed 1500 times as far.
std::vector<float> CellShadow(float Ex, float Ey, float L, float T, float R, float B) {
  const int Region = (Ex > R ? 0 : Ex >= L ? 1 : 2) + (Ey > B ? 0 : Ey >= T ? 3 : 6);
  const float Near[9][4] = {{L, B, R, T}, {L, B, R, B}, {L, T, R, B}, {R, T, R, B}, {},
                            {L, T, L, B}, {L, T, R, B}, {L, T, R, T}, {L, B, R, T}};
  const float* P = Near[Region];
  return {P[0], P[1], Ex + (P[0] - Ex) * 1500, Ey + (P[1] - Ey) * 1500,
          Ex + (P[2] - Ex) * 1500, Ey + (P[3] - Ey) * 1500, P[2], P[3]};
}

// Shadows of a maze, where most lie inside others and many share edges and corners with
// them, from eyes on and off the cells' borders, in the game's order and reversed, and
// enough of them in one batch to be marked in parts.
TEST_F(SoftScenes, ShadowsInsideOtherShadowsEqualTheGeneralPath) {
  constexpr int32_t Cell = 12, Cols = 13, Rows = 10;
  TSoftFixture Fixture(Cols * Cell, Rows * Cell);
  std::mt19937 Random(11);
  std::vector<std::pair<int32_t, int32_t>> Walls;
  for (int32_t Row = 0; Row < Rows; ++Row)
    for (int32_t Col = 0; Col < Cols; ++Col)
      if (Row == 0 || Col == 0 || Row == Rows - 1 || Col == Cols - 1 || Random() % 4 == 0)
        Walls.emplace_back(Col, Row);
  const auto DrawShadows = [&](float Ex, float Ey, int Repeats, bool Reversed) {
    IDirect3DDevice9& Device = Fixture.Device();
    Device.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF200080u, 1.0f, 0);
    Device.BeginScene();
    for (int Repeat = 0; Repeat < Repeats; ++Repeat)
      for (size_t I = 0; I < Walls.size(); ++I) {
        const auto [Col, Row] = Walls[Reversed ? Walls.size() - 1 - I : I];
        const float L = static_cast<float>(Col * Cell), T = static_cast<float>(Row * Cell);
        if (Ex >= L && Ex <= L + Cell && Ey >= T && Ey <= T + Cell) continue;
        ASSERT_EQ(Fixture.FillFan(CellShadow(Ex, Ey, L, T, L + Cell, T + Cell), 0xFF000000u),
                  D3D_OK);
      }
    Device.EndScene();
  };
  for (int Eye = 0; Eye < 60; ++Eye) {
    // Half of the eyes on a cell border, where the shadows' edges meet exactly.
    const float Ex = static_cast<float>(Eye % 2 == 0 ? (1 + Random() % (Cols - 2)) * Cell
                                                     : Cell + Random() % ((Cols - 2) * Cell));
    const float Ey = static_cast<float>(Cell + Random() % ((Rows - 2) * Cell));
    const int Repeats = Eye % 10 == 0 ? 40 : 1;
    SetSoftRenderPath(TRenderPath::Fastest);
    DrawShadows(Ex, Ey, Repeats, Eye % 3 == 0);
    const std::vector<uint32_t> Fast = Fixture.ReadFrame();
    SetSoftRenderPath(TRenderPath::GeneralOnly);
    DrawShadows(Ex, Ey, Repeats, Eye % 3 == 0);
    ASSERT_EQ(Fast, Fixture.ReadFrame()) << "eye " << Ex << "," << Ey;
  }
}

// A program that never ends its scene: thousands of draws keep their order.
TEST_F(SoftScenes, ThousandsOfDrawsWithoutAnEndKeepTheirOrder) {
  TSoftFixture Fixture(64, 48);
  IDirect3DDevice9& Device = Fixture.Device();
  const std::vector<uint32_t> Texels(static_cast<size_t>(SheetWidth) * SheetHeight, 0xFFFFFFFFu);
  IDirect3DTexture9* Sheet = Fixture.MakeTexture(SheetWidth, SheetHeight, Texels);
  ASSERT_NE(Sheet, nullptr);
  Device.SetTexture(0, Sheet);
  constexpr int Draws = 10001;
  for (int Draw = 0; Draw < Draws; ++Draw) {
    // Grey sprites that modulate, and white ones that copy, in turn; the last is grey.
    DrawSprite(Device, 8, 8, 0, 0, 16, 16, Draw % 2 == 0 ? 0xFF555555u : 0xFFFFFFFFu);
    ASSERT_EQ(Fixture.FillQuad(40, 8, 56, 24, Draw % 2 == 0 ? 0xFF000000u : 0xFF00FF00u), D3D_OK);
  }
  const std::vector<uint32_t> Frame = Fixture.ReadFrame();
  EXPECT_EQ(CountPixels(Frame, 0xFF555555u), 16 * 16);
  EXPECT_EQ(CountPixels(Frame, 0xFF000000u), 64 * 48 - 16 * 16);
  Device.SetTexture(0, nullptr);
  Sheet->Release();
}

}  // namespace

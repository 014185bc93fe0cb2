// The two texture filters apply each to its own scale: MINFILTER where a primitive shrinks
// the texture, MAGFILTER where it enlarges it. Set apart, each region must show its own
// filter exactly, as a draw with that filter for both would.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/soft3d/SoftTestSupport.h"

namespace {

constexpr int32_t TexSide = 8;

struct TRegion {
  int32_t X0, Y0, X1, Y1;  // pixels, X1 and Y1 exclusive
};
// The 8 x 8 texture enlarged to 16 x 16, and shrunk to 3 x 3 (off the half pixels, so that no
// point lookup falls on a texel's edge).
constexpr TRegion Magnified{10, 20, 26, 36};
constexpr TRegion Minified{100, 20, 103, 23};

std::vector<uint32_t> Render(DWORD MinFilter, DWORD MagFilter) {
  TSoftFixture Fixture;
  std::mt19937 Random(17);
  std::vector<uint32_t> Texels(TexSide * TexSide);
  for (uint32_t& Texel : Texels) Texel = static_cast<uint32_t>(Random()) | 0xFF000000u;
  IDirect3DTexture9* Texture = Fixture.MakeTexture(TexSide, TexSide, Texels);
  Fixture.Device().SetTexture(0, Texture);
  EXPECT_EQ(Fixture.Device().SetSamplerState(0, D3DSAMP_MINFILTER, MinFilter), D3D_OK);
  EXPECT_EQ(Fixture.Device().SetSamplerState(0, D3DSAMP_MAGFILTER, MagFilter), D3D_OK);
  DrawTexturedQuad(Fixture.Device(), 9.5f, 19.5f, 25.5f, 35.5f, 0, 0, 1, 1);
  DrawTexturedQuad(Fixture.Device(), 99.7f, 19.7f, 102.7f, 22.7f, 0, 0, 1, 1);
  std::vector<uint32_t> Frame = Fixture.ReadFrame();
  Texture->Release();
  return Frame;
}

std::vector<uint32_t> PixelsIn(const std::vector<uint32_t>& Frame, const TRegion& R) {
  std::vector<uint32_t> Out;
  for (int32_t Y = R.Y0; Y < R.Y1; ++Y)
    for (int32_t X = R.X0; X < R.X1; ++X) Out.push_back(Frame[static_cast<size_t>(Y) * 640 + X]);
  return Out;
}

size_t CountDiffering(const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
  size_t Count = 0;
  for (size_t I = 0; I < A.size(); ++I) Count += A[I] != B[I];
  return Count;
}

TEST(SoftFilter, MinificationAndMagnificationEachTakeTheirOwnFilter) {
  const std::vector<uint32_t> Point = Render(D3DTEXF_POINT, D3DTEXF_POINT);
  const std::vector<uint32_t> Linear = Render(D3DTEXF_LINEAR, D3DTEXF_LINEAR);
  // The two filters give other pixels in both regions, so that a swap shows.
  EXPECT_GT(CountDiffering(PixelsIn(Point, Magnified), PixelsIn(Linear, Magnified)), 200u);
  EXPECT_GT(CountDiffering(PixelsIn(Point, Minified), PixelsIn(Linear, Minified)), 6u);

  const struct {
    DWORD Min, Mag;
    const std::vector<uint32_t>& WhenMinified;
    const std::vector<uint32_t>& WhenMagnified;
  } Cases[] = {{D3DTEXF_POINT, D3DTEXF_LINEAR, Point, Linear},
               {D3DTEXF_LINEAR, D3DTEXF_POINT, Linear, Point}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::Message() << "MINFILTER " << C.Min << ", MAGFILTER " << C.Mag);
    const std::vector<uint32_t> Frame = Render(C.Min, C.Mag);
    EXPECT_EQ(PixelsIn(Frame, Minified), PixelsIn(C.WhenMinified, Minified));
    EXPECT_EQ(PixelsIn(Frame, Magnified), PixelsIn(C.WhenMagnified, Magnified));
  }
}

}  // namespace

// When one fill may be skipped for another of the same colour: only when every pixel it
// covers is covered by the other, ties on shared edges and vertices included.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "soft3d/ConvexCover.h"
#include "soft3d/SpanRasterizer.h"

namespace {

constexpr int32_t Width = 24, Height = 20;

std::vector<TSnapPoint> Snapped(const std::vector<float>& Points) {
  std::vector<TSnapPoint> Snaps;
  for (size_t I = 0; I + 1 < Points.size(); I += 2)
    Snaps.push_back(SnapPoint(Points[I], Points[I + 1]));
  return Snaps;
}

// The pixels the rasteriser gives the polygon, one flag per pixel of the target.
std::vector<bool> PixelsOf(const std::vector<TSnapPoint>& Points) {
  TSpanList Spans;
  ScanConvexPolygon(Points, Width, Height, Spans);
  std::vector<bool> Pixels(static_cast<size_t>(Width) * Height, false);
  for (int32_t Row = Spans.FirstRow; Row < Spans.EndRow; ++Row) {
    const size_t Index = static_cast<size_t>(Row - Spans.FirstRow);
    for (int32_t X = Spans.Begin[Index]; X < Spans.End[Index]; ++X)
      Pixels[static_cast<size_t>(Row) * Width + static_cast<size_t>(X)] = true;
  }
  return Pixels;
}

bool CoversPolygon(const std::vector<TSnapPoint>& Outer, const std::vector<TSnapPoint>& Inner) {
  std::vector<TCoverLine> Lines;
  AppendCoverLines(Outer, Width, Height, Lines);
  return Covers(Lines, Inner);
}

// A triangle or a strictly convex quad with vertices on a lattice of half pixels, so that
// vertices, edges and the pixels' sample points often coincide, or null when the points make
// no such polygon.
std::vector<TSnapPoint> RandomPolygon(std::mt19937& Random, int32_t Low, int32_t High) {
  std::uniform_int_distribution<int32_t> Coordinate(2 * Low, 2 * High);
  std::vector<float> Points;
  const int Count = Random() % 2 == 0 ? 3 : 4;
  for (int I = 0; I < 2 * Count; ++I) Points.push_back(static_cast<float>(Coordinate(Random)) / 2);
  std::vector<TSnapPoint> Snaps = Snapped(Points);
  if (Count == 3 ? Area2(Snaps[0], Snaps[1], Snaps[2]) == 0 : !IsStrictlyConvexFan(Snaps))
    Snaps.clear();
  return Snaps;
}

// A polygon drawn from Outer's edges: points along them, now and then pushed half a pixel
// off, so that many lie on Outer's edges or inside, and some just outside.
std::vector<TSnapPoint> PolygonAlong(std::mt19937& Random, const std::vector<TSnapPoint>& Outer) {
  std::vector<TSnapPoint> Points;
  const int Count = Random() % 2 == 0 ? 3 : 4;
  for (int I = 0; I < Count; ++I) {
    const TSnapPoint& A = Outer[Random() % Outer.size()];
    const TSnapPoint& B = Outer[Random() % Outer.size()];
    const int64_t Quarters = Random() % 5;
    const int64_t Jitter[3] = {-128, 0, 128};
    Points.push_back(
        {A.X + (B.X - A.X) * Quarters / 4 + (Random() % 3 == 0 ? Jitter[Random() % 3] : 0),
         A.Y + (B.Y - A.Y) * Quarters / 4 + (Random() % 3 == 0 ? Jitter[Random() % 3] : 0)});
  }
  if (Count == 3 ? Area2(Points[0], Points[1], Points[2]) == 0 : !IsStrictlyConvexFan(Points))
    Points.clear();
  return Points;
}

// Whenever the test says Outer covers Inner, every pixel of Inner is one of Outer's: pairs of
// small polygons near and across the target's borders, and large ones reaching far beyond
// it, in both windings.
TEST(SoftCover, CoveredPolygonsHaveNoPixelOfTheirOwn) {
  std::mt19937 Random(7);
  int Covered = 0;
  int Touching = 0;
  for (int Trial = 0; Trial < 60000; ++Trial) {
    const bool Far = Trial % 3 == 0;
    const std::vector<TSnapPoint> Outer = RandomPolygon(Random, Far ? -40 : -2, Far ? 60 : 26);
    if (Outer.empty()) continue;
    const std::vector<TSnapPoint> Inner =
        Trial % 2 == 0 ? PolygonAlong(Random, Outer)
                       : RandomPolygon(Random, Far ? -40 : -2, Far ? 60 : 26);
    if (Inner.empty() || !CoversPolygon(Outer, Inner)) continue;
    const std::vector<bool> OuterPixels = PixelsOf(Outer), InnerPixels = PixelsOf(Inner);
    bool Any = false;
    for (size_t I = 0; I < InnerPixels.size(); ++I) {
      ASSERT_TRUE(!InnerPixels[I] || OuterPixels[I])
          << "trial " << Trial << ": pixel " << I % Width << "," << I / Width;
      Any = Any || InnerPixels[I];
    }
    Covered += Any ? 1 : 0;
    // A vertex of Inner on one of Outer's edge lines: the ties the fill rule decides.
    std::vector<TCoverLine> Lines;
    AppendCoverLines(Outer, Width, Height, Lines);
    for (const TCoverLine& Line : Lines)
      for (const TSnapPoint& P : Inner) Touching += Line.A * P.X + Line.B * P.Y + Line.C == 0;
  }
  // The cases above must include covers that hold pixels, and ties.
  EXPECT_GT(Covered, 500);
  EXPECT_GT(Touching, 500);
}

struct TCoverCase {
  std::string Name;
  std::vector<float> Outer;
  std::vector<float> Inner;
  bool Covers;
};

// A rectangle inside the target.
const std::vector<float> Box = {2, 2, 20, 2, 20, 16, 2, 16};

// The game's shadow quad: P0, P3 and their images pushed 1500 times as far from the eye.
std::vector<float> Shadow(float Ex, float Ey, float X0, float Y0, float X3, float Y3) {
  return {X0, Y0, Ex + (X0 - Ex) * 1500, Ey + (Y0 - Ey) * 1500, Ex + (X3 - Ex) * 1500,
          Ey + (Y3 - Ey) * 1500, X3, Y3};
}

void PrintTo(const TCoverCase& Case, std::ostream* Out) { *Out << Case.Name; }

class SoftCoverCases : public ::testing::TestWithParam<TCoverCase> {};

TEST_P(SoftCoverCases, DecidesAsTheTableSays) {
  const TCoverCase& Case = GetParam();
  const std::vector<TSnapPoint> Outer = Snapped(Case.Outer), Inner = Snapped(Case.Inner);
  EXPECT_EQ(CoversPolygon(Outer, Inner), Case.Covers);
  if (!Case.Covers) return;
  const std::vector<bool> OuterPixels = PixelsOf(Outer), InnerPixels = PixelsOf(Inner);
  for (size_t I = 0; I < InnerPixels.size(); ++I) ASSERT_TRUE(!InnerPixels[I] || OuterPixels[I]);
}

// A rectangle against polygons inside it, on its edges and just outside; the whole target;
// and two shadows cast as the game casts them.
INSTANTIATE_TEST_SUITE_P(
    Table, SoftCoverCases,
    ::testing::Values(
        TCoverCase{"InsideWithRoomToSpare", Box, {5, 5, 15, 6, 9, 12}, true},
        TCoverCase{"OnTheSameRightAndBottomEdges", Box, {10, 8, 20, 8, 20, 16, 10, 16}, true},
        TCoverCase{"AVertexOnTheRightEdge", Box, {10, 4, 20, 9, 10, 14}, true},
        TCoverCase{"OneSubpixelOutside", Box, {10, 4, 20.00390625f, 9, 10, 14}, false},
        TCoverCase{"Itself", Box, Box, true},
        // The eye at (6, 18) below two stacked cells, x 4 to 8: the upper cell's shadow
        // lies in the lower one's but reaches past its far edge, far outside the target.
        TCoverCase{"AShadowBehindANearerOne", Shadow(6, 18, 4, 12, 8, 12),
                   Shadow(6, 18, 4, 8, 8, 8), true},
        TCoverCase{"ANearerShadowBehindAFartherOne", Shadow(6, 18, 4, 8, 8, 8),
                   Shadow(6, 18, 4, 12, 8, 12), false},
        TCoverCase{"WholeTarget", {-100, -100, 100, -100, 100, 100, -100, 100},
                   {-50, 3, 7, 90, 80, -20}, true},
        TCoverCase{"ReachesWhereTheOtherDoesNot", Box, {-50, 3, 7, 90, 80, -20}, false}),
    [](const ::testing::TestParamInfo<TCoverCase>& Info) { return Info.param.Name; });

}  // namespace

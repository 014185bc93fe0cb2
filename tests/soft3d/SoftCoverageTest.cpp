// Which pixels a fan covers: the quad table, the top-left rule on shared edges, windings,
// degenerate and huge primitives, against an independent per-pixel model.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "soft3d/SpanRasterizer.h"
#include "tests/soft3d/SoftTestSupport.h"

namespace {

constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t White = 0xFFFFFFFFu;
// Half-transparent white over black: one hit gives 0x80 per channel, two about 0xC0.
constexpr uint32_t Tracer = 0x80FFFFFFu;
constexpr uint32_t OneHit = 0xFF808080u;

// The rule as stated: snap to 1/256, sample at integer points, count a point on an edge only
// for top and left edges. Brute force over every pixel of every triangle.
std::vector<int> ModelHits(const std::vector<float>& Points, int32_t Width, int32_t Height) {
  std::vector<int64_t> X, Y;
  for (size_t I = 0; I + 1 < Points.size(); I += 2) {
    X.push_back(static_cast<int64_t>(std::nearbyint(static_cast<double>(Points[I]) * 256)));
    Y.push_back(static_cast<int64_t>(std::nearbyint(static_cast<double>(Points[I + 1]) * 256)));
  }
  std::vector<int> Hits(static_cast<size_t>(Width) * Height, 0);
  for (size_t T = 1; T + 1 < X.size(); ++T) {
    int64_t Tx[3] = {X[0], X[T], X[T + 1]};
    int64_t Ty[3] = {Y[0], Y[T], Y[T + 1]};
    const int64_t Area = (Tx[1] - Tx[0]) * (Ty[2] - Ty[0]) - (Ty[1] - Ty[0]) * (Tx[2] - Tx[0]);
    if (Area == 0) continue;
    if (Area < 0) {
      std::swap(Tx[1], Tx[2]);
      std::swap(Ty[1], Ty[2]);
    }
    for (int32_t Py = 0; Py < Height; ++Py)
      for (int32_t Px = 0; Px < Width; ++Px) {
        bool Inside = true;
        for (int E = 0; E < 3 && Inside; ++E) {
          const int64_t Dx = Tx[(E + 1) % 3] - Tx[E];
          const int64_t Dy = Ty[(E + 1) % 3] - Ty[E];
          const int64_t Value = Dx * (256 * Py - Ty[E]) - Dy * (256 * Px - Tx[E]);
          const bool TopLeft = Dy < 0 || (Dy == 0 && Dx > 0);
          Inside = Value > 0 || (Value == 0 && TopLeft);
        }
        if (Inside) ++Hits[static_cast<size_t>(Py) * Width + Px];
      }
  }
  return Hits;
}

// Draws the fan twice and compares every pixel with the model's hit count: with the tracer
// (blended, so each triangle is shaded on its own and a pixel hit twice shows), and opaque,
// where one-colour fills are merged and written from a coverage mask.
void ExpectMatchesModel(const std::vector<float>& Points) {
  const std::vector<int> Hits = ModelHits(Points, 160, 120);
  for (const bool Traced : {true, false}) {
    SCOPED_TRACE(Traced ? "traced" : "opaque");
    TSoftFixture Fixture(160, 120);
    Fixture.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, Traced ? 1 : 0);
    ASSERT_EQ(Fixture.FillFan(Points, Traced ? Tracer : White), D3D_OK);
    const std::vector<uint32_t> Frame = Fixture.ReadFrame();
    int64_t Mismatches = 0;
    for (size_t I = 0; I < Frame.size(); ++I) {
      EXPECT_LE(Hits[I], 1) << "the model itself double-hits pixel " << I;
      const uint32_t Expected = Hits[I] == 0 ? Black : Traced ? OneHit : White;
      if (Frame[I] != Expected) ++Mismatches;
    }
    EXPECT_EQ(Mismatches, 0);
  }
}

struct TQuadCase {
  std::string Name;
  float X0, Y0, X1, Y1;
  int32_t FirstColumn, LastColumn, FirstRow, LastRow;  // -1, -2: nothing
};

class QuadCoverage : public testing::TestWithParam<TQuadCase> {};

TEST_P(QuadCoverage, CoversColumnsAndRowsFromTheTable) {
  const TQuadCase& Case = GetParam();
  TSoftFixture Fixture;
  ASSERT_EQ(Fixture.FillQuad(Case.X0, Case.Y0, Case.X1, Case.Y1, White), D3D_OK);
  const std::vector<uint32_t> Frame = Fixture.ReadFrame();
  for (int32_t Y = 0; Y < Fixture.Height(); ++Y)
    for (int32_t X = 0; X < Fixture.Width(); ++X) {
      const bool Inside = X >= Case.FirstColumn && X <= Case.LastColumn && Y >= Case.FirstRow &&
                          Y <= Case.LastRow;
      ASSERT_EQ(Frame[static_cast<size_t>(Y) * Fixture.Width() + X], Inside ? White : Black)
          << "pixel " << X << "," << Y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    MeasuredQuads, QuadCoverage,
    testing::ValuesIn(std::vector<TQuadCase>{
        {"HalfPixelShifted", -0.5f, -0.5f, 23.5f, 23.5f, 0, 23, 0, 23},
        {"OnCentres", 0, 0, 24, 24, 0, 23, 0, 23},
        {"QuarterBefore", -0.25f, -0.25f, 23.75f, 23.75f, 0, 23, 0, 23},
        {"QuarterAfter", 0.25f, 0.25f, 24.25f, 24.25f, 1, 24, 1, 24},
        {"HalfAfter", 0.5f, 0.5f, 24.5f, 24.5f, 1, 24, 1, 24},
        {"ThreeQuartersAfter", 0.75f, 0.75f, 24.75f, 24.75f, 1, 24, 1, 24},
        {"OnePixelAroundCentre", 99.5f, 49.5f, 100.5f, 50.5f, 100, 100, 50, 50},
        {"OnePixelFromCentre", 100, 50, 101, 51, 100, 100, 50, 50},
        {"MissesEveryCentre", 100.1f, 50.1f, 100.9f, 50.9f, -1, -2, -1, -2},
        {"WholeTarget", 0, 0, 640, 480, 0, 639, 0, 479},
        {"WholeTargetShifted", -0.5f, -0.5f, 639.5f, 479.5f, 0, 639, 0, 479},
    }),
    [](const testing::TestParamInfo<TQuadCase>& Info) { return Info.param.Name; });

// Snapping rounds to the nearest 1/256 with halves to even (as nearbyint does) over the whole
// coordinate range, ties and the largest positions included.
TEST(SoftCoverage, SnapRoundsHalvesToEven) {
  std::mt19937 Random(3);
  std::uniform_real_distribution<float> Anywhere(-MaxCoordinate, MaxCoordinate);
  std::uniform_int_distribution<int32_t> Sub(-(1 << 20), 1 << 20);
  std::vector<float> Values = {0.0f, -0.0f, 0.5f / 256, 1.5f / 256, -0.5f / 256, -2.5f / 256,
                               MaxCoordinate, -MaxCoordinate, 1e-30f, 1000.123f};
  for (int I = 0; I < 2000; ++I) {
    Values.push_back(Anywhere(Random));
    // Exact ties: odd multiples of 1/512.
    Values.push_back(static_cast<float>(2 * Sub(Random) + 1) / 512.0f);
  }
  for (const float Value : Values) {
    SCOPED_TRACE(Value);
    const auto Expected = static_cast<int64_t>(std::nearbyint(static_cast<double>(Value) * 256));
    const TSnapPoint Point = SnapPoint(Value, -Value);
    EXPECT_EQ(Point.X, Expected);
    EXPECT_EQ(Point.Y, -Expected);
  }
}

// An edge moved in 1/4096 steps: positions snap to 1/256 before the exact rule applies.
TEST(SoftCoverage, EdgesSnapToAByteOfSubpixel) {
  struct TEdgeCase {
    float Left, Right;
    bool Covered;
  } Cases[] = {{10.0f + 7 / 4096.0f, 11, true},  {10.0f + 9 / 4096.0f, 11, false},
               {9, 10.0f + 9 / 4096.0f, true},   {9, 10.0f + 7 / 4096.0f, false},
               {500.0f + 7 / 4096.0f, 501, true}, {500.0f + 9 / 4096.0f, 501, false}};
  for (const TEdgeCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Left << ".." << Case.Right);
    TSoftFixture Fixture;
    Fixture.FillQuad(Case.Left, 20, Case.Right, 21, White);
    const std::vector<uint32_t> Frame = Fixture.ReadFrame();
    const int32_t Column = Case.Left > 400 ? 500 : 10;
    EXPECT_EQ(Frame[20 * 640 + Column] == White, Case.Covered);
  }
}

TEST(SoftCoverage, DiagonalThroughCentresBelongsToTheTriangleWhoseLeftEdgeItIs) {
  // y = x: the upper-right triangle has the diagonal as its left edge.
  const std::vector<float> UpperRight = {0, 0, 100, 0, 100, 100};
  const std::vector<float> LowerLeft = {0, 0, 100, 100, 0, 100};
  // x + y = 120: the lower-right triangle has it as its left edge.
  const std::vector<float> LowerRight = {120, 0, 120, 120, 0, 120};
  const std::vector<float> UpperLeft = {0, 0, 120, 0, 0, 120};
  struct TCase {
    const std::vector<float>* Triangle;
    bool OwnsDiagonal;
    bool AntiDiagonal;
  } Cases[] = {{&UpperRight, true, false},
               {&LowerLeft, false, false},
               {&LowerRight, true, true},
               {&UpperLeft, false, true}};
  for (const TCase& Case : Cases) {
    TSoftFixture Fixture;
    Fixture.FillFan(*Case.Triangle, White);
    const std::vector<uint32_t> Frame = Fixture.ReadFrame();
    for (int K = 1; K < 100; ++K) {
      const int X = K;
      const int Y = Case.AntiDiagonal ? 120 - K : K;
      EXPECT_EQ(Frame[static_cast<size_t>(Y) * 640 + X] == White, Case.OwnsDiagonal)
          << "centre " << X << "," << Y;
    }
  }
}

TEST(SoftCoverage, FansMatchTheModelInBothWindings) {
  const std::vector<std::vector<float>> Fans = {
      {-0.5f, -0.5f, 23.5f, -0.5f, 23.5f, 23.5f, -0.5f, 23.5f},
      {0, 0, 24, 0, 24, 24, 0, 24},
      {0.25f, 0.25f, 24.25f, 0.25f, 24.25f, 24.25f, 0.25f, 24.25f},
      {10.3f, 5.7f, 140.2f, 20.1f, 120.9f, 110.4f, 3.1f, 90.6f},
      {20.3f, 100, 20.9f, 100, 25.5f, 119},
      {50, 10, 90, 30, 95, 70, 60, 100, 30, 80, 25, 40},
      // A diagonal through centres, shared by the fan's two triangles.
      {10, 10, 60, 10, 60, 60, 10, 60},
      // Vertices on pixel centres: two edges of one side meet exactly on a row.
      {40, 10, 70, 30, 70, 60, 40, 90, 10, 60, 10, 30},
      // Not convex (a dent at the third vertex), so drawn triangle by triangle.
      {10, 10, 100, 10, 60, 55, 100, 100, 10, 100},
      // Twelve vertices: more edges than the set-up keeps inline.
      {80, 10, 105, 17, 123, 35, 130, 60, 123, 85, 105, 103,
       80, 110, 55, 103, 37, 85, 30, 60, 37, 35, 55, 17},
      // Far off the target on every side but crossing it.
      {-30000.5f, 60.25f, 80.5f, -30000, 30000.5f, 60.75f, 80, 30000.25f},
  };
  for (const std::vector<float>& Fan : Fans) {
    SCOPED_TRACE(testing::Message() << "fan starting " << Fan[0] << "," << Fan[1]);
    ExpectMatchesModel(Fan);
    std::vector<float> Reversed;
    for (size_t I = Fan.size(); I >= 2; I -= 2) {
      Reversed.push_back(Fan[I - 2]);
      Reversed.push_back(Fan[I - 1]);
    }
    ExpectMatchesModel(Reversed);
  }
}

TEST(SoftCoverage, RandomConvexFansMatchTheModel) {
  std::mt19937 Random(7);
  std::uniform_real_distribution<float> Radius(2.0f, 70.0f);
  std::uniform_int_distribution<int> Sides(3, 8);
  std::uniform_int_distribution<int> Grid(0, 3);
  for (int Trial = 0; Trial < 60; ++Trial) {
    const int Count = Sides(Random);
    const float Cx = 20 + Radius(Random) * 1.5f;
    const float Cy = 20 + Radius(Random);
    const float R = Radius(Random);
    const int Snap = Grid(Random);
    std::vector<float> Fan;
    for (int I = 0; I < Count; ++I) {
      const double Angle = 6.283185307179586 * (I + 0.3 * (Trial % 3)) / Count;
      float X = Cx + R * static_cast<float>(std::cos(Angle));
      float Y = Cy + R * static_cast<float>(std::sin(Angle));
      // Integer, half-integer, 1/256-grid and free float vertices.
      if (Snap == 0) X = std::round(X), Y = std::round(Y);
      if (Snap == 1) X = std::round(X) + 0.5f, Y = std::round(Y) + 0.5f;
      if (Snap == 2) X = std::round(X * 256) / 256, Y = std::round(Y * 256) / 256;
      Fan.push_back(X);
      Fan.push_back(Y);
    }
    SCOPED_TRACE(testing::Message() << "trial " << Trial);
    ExpectMatchesModel(Fan);
  }
}

TEST(SoftCoverage, DegenerateFansDrawNothing) {
  const std::vector<std::vector<float>> Fans = {
      {50, 50, 50, 50, 50, 50, 50, 50},      // four identical vertices
      {10, 10, 20, 20, 30, 30, 40, 40},      // collinear on y = x
      {10, 10, 10, 10, 10, 60, 10, 60},      // zero width
      {10, 10, 60, 10, 60, 10, 10, 10},      // zero height
      {20, 300, 620, 301, 20, 300.6f},       // a sliver between the centres
  };
  for (const std::vector<float>& Fan : Fans) {
    TSoftFixture Fixture;
    EXPECT_EQ(Fixture.FillFan(Fan, White), D3D_OK);
    EXPECT_EQ(CountPixels(Fixture.ReadFrame(), White), 0);
  }
}

TEST(SoftCoverage, SliverCoversTheMeasuredPixels) {
  TSoftFixture Fixture;
  Fixture.FillFan({20.3f, 200, 20.9f, 200, 25.5f, 460}, White);
  EXPECT_EQ(CountPixels(Fixture.ReadFrame(), White), 79);
}

TEST(SoftCoverage, HugeQuadCoversTheTargetOnce) {
  TSoftFixture Fixture;
  Fixture.Device().SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  Fixture.FillFan({-450000, -450000, 450000, -450000, 450000, 450000, -450000, 450000}, Tracer);
  EXPECT_EQ(CountPixels(Fixture.ReadFrame(), OneHit), 640 * 480);
}

TEST(SoftCoverage, HugeShadowQuadsMatchTheModel) {
  // Shadow quads as the game casts them: two near corners and their far images.
  const float Ex = 80, Ey = 60;
  const std::vector<std::array<float, 4>> Corners = {
      {100, 40, 100, 64}, {40, 30, 64, 30}, {20, 90, 44, 90}, {130, 100, 130, 76}};
  for (const auto& C : Corners) {
    const float P1x = Ex + (C[0] - Ex) * 1500, P1y = Ey + (C[1] - Ey) * 1500;
    const float P2x = Ex + (C[2] - Ex) * 1500, P2y = Ey + (C[3] - Ey) * 1500;
    SCOPED_TRACE(testing::Message() << C[0] << "," << C[1]);
    ExpectMatchesModel({C[0], C[1], P1x, P1y, P2x, P2y, C[2], C[3]});
  }
}

TEST(SoftCoverage, RandomFarReachingQuadsMatchTheModel) {
  // Quads from a cell near the target out to 1500 times the distance from a random eye, in
  // every direction: rows and columns far outside the target must not change a pixel.
  std::mt19937 Random(11);
  std::uniform_real_distribution<float> Eye(10.0f, 150.0f);
  std::uniform_int_distribution<int> Cell(-2, 7);
  for (int Trial = 0; Trial < 40; ++Trial) {
    const float Ex = Eye(Random), Ey = Eye(Random) * 0.75f;
    const float Cx = Cell(Random) * 24.0f, Cy = Cell(Random) * 24.0f;
    const bool Vertical = Trial % 2 == 0;
    const float P0x = Cx, P0y = Cy;
    const float P3x = Vertical ? Cx : Cx + 24, P3y = Vertical ? Cy + 24 : Cy;
    const std::vector<float> Quad = {P0x, P0y, Ex + (P0x - Ex) * 1500, Ey + (P0y - Ey) * 1500,
                                     Ex + (P3x - Ex) * 1500, Ey + (P3y - Ey) * 1500, P3x, P3y};
    SCOPED_TRACE(testing::Message() << "trial " << Trial);
    ExpectMatchesModel(Quad);
  }
}

}  // namespace

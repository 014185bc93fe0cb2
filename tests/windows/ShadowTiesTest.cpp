// Which differing pixels count as shadow-edge ties between two frames of one scene.
#include "tests/windows/ShadowTies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t Width = 8;
constexpr int32_t Height = 6;
constexpr uint32_t Floor = 0x806040u;
constexpr uint32_t Black = 0x000000u;
// One quad whose left side runs down x = 2 through pixel centres, and whose slanted top
// side runs from (2, 1) to (6, 3), through the centre (4, 2) and between centres elsewhere.
const std::vector<TShadowQuad> Quads{{{{2, 1}, {6, 3}, {6, 5}, {2, 5}}}};

struct TTieCase {
  std::string Name;
  int32_t X, Y;
  uint32_t First, Second;
  bool Tie;
};

class ShadowTiesTest : public testing::TestWithParam<TTieCase> {};

TEST_P(ShadowTiesTest, OnePixelDiffers) {
  const TTieCase& Case = GetParam();
  std::vector<uint32_t> First(Width * Height, Floor), Second(Width * Height, Floor);
  First[static_cast<size_t>(Case.Y * Width + Case.X)] = Case.First;
  Second[static_cast<size_t>(Case.Y * Width + Case.X)] = Case.Second;
  const TFrameDiff Diff = DiffFrames(First, Second, Width, Height, Quads);
  EXPECT_EQ(Diff.Differing, 1);
  EXPECT_EQ(Diff.Unexplained, Case.Tie ? 0 : 1);
  EXPECT_EQ(Diff.LargestChannel, 0x80);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, ShadowTiesTest,
    testing::Values(TTieCase{"BlackOnVerticalSide", 2, 3, Black, Floor, true},
                    TTieCase{"BlackInSecondFrameOnly", 2, 3, Floor, Black, true},
                    TTieCase{"BlackOnSlantedSide", 4, 2, Black, Floor, true},
                    TTieCase{"BlackOnACorner", 6, 5, Black, Floor, true},
                    TTieCase{"BlackInsideTheQuad", 4, 4, Floor, Black, false},
                    TTieCase{"BlackFarFromAnyQuad", 0, 0, Black, Floor, false},
                    TTieCase{"OtherColourOnAnEdge", 2, 3, 0x008040u, 0x80C080u, false}),
    [](const testing::TestParamInfo<TTieCase>& Info) { return Info.param.Name; });

TEST(ShadowTiesFrames, IdenticalFramesHaveNoDifference) {
  const std::vector<uint32_t> Frame(Width * Height, Floor);
  const TFrameDiff Diff = DiffFrames(Frame, Frame, Width, Height, Quads);
  EXPECT_EQ(Diff.Differing, 0);
  EXPECT_EQ(Diff.LargestChannel, 0);
  EXPECT_EQ(Diff.Unexplained, 0);
}

TEST(ShadowTiesFrames, ThePixelNextToAnEdgeIsNoTie) {
  // Centre (1, 3) is a whole pixel from the side at x = 2: drawn apart, not a tie.
  EXPECT_FALSE(IsNearShadowEdge(Quads, 1, 3));
  EXPECT_TRUE(IsNearShadowEdge(Quads, 2, 3));
  // Between centres the slanted side passes half a pixel from (3, 1) and (3, 2) alike.
  EXPECT_TRUE(IsNearShadowEdge(Quads, 3, 2));
  EXPECT_FALSE(IsNearShadowEdge(Quads, 5, 1));
}

}  // namespace

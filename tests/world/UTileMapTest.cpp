// The tile map: wall and free cells from text rows, neighbour codes, queries outside the map.
#include "world/UTileMap.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "world/UConfig.h"

namespace {

struct TCellCase {
  int32_t Col, Row, Value;
};

TEST(TileMap, NeighbourBitsEachAloneAndAllTogether) {
  // A plus sign: the centre sees all four neighbours, each arm only the centre.
  const TTileMap Map({" o ", "ooo", " o "});
  const std::vector<TCellCase> Cases = {
      {1, 1, 16},        // 1 + 2 + 4 + 8, plus 1
      {1, 0, 1 + 4},     // wall below
      {2, 1, 1 + 8},     // wall to the left
      {1, 2, 1 + 1},     // wall above
      {0, 1, 1 + 2},     // wall to the right
      {0, 0, 0},         {2, 2, 0},
  };
  for (const TCellCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Col << "," << Case.Row);
    EXPECT_EQ(Map.GetCell(Case.Col, Case.Row), Case.Value);
  }
}

TEST(TileMap, FirstLayoutNeighbourCodes) {
  const TTileMap Map(Level1);
  const std::vector<TCellCase> Cases = {
      {0, 0, 7},     // top-left corner: right and below
      {19, 0, 13},   // top-right: below and left
      {0, 19, 4},    // bottom-left: above and right
      {19, 19, 10},  // bottom-right: above and left
      {5, 0, 11},    // top border over floor
      {0, 5, 6},     // left border beside floor
      {19, 7, 6},    // right border beside floor
      {7, 2, 1},     {5, 4, 1},   {11, 17, 1},  // lone blocks
      {16, 0, 15},   // top border with a wall below
      {6, 19, 12},   // bottom border with a wall above
      {5, 19, 11},
      {3, 2, 1 + 2 + 4},  // start of the "ooo" run, wall below at (3, 3)
      {4, 2, 1 + 2 + 8},  // middle of the run
      {5, 2, 1 + 8},      // end of the run
      {1, 1, 0},          // floor
  };
  for (const TCellCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Col << "," << Case.Row);
    EXPECT_EQ(Map.GetCell(Case.Col, Case.Row), Case.Value);
  }
}

void ExpectCounts(const std::vector<std::string>& Rows, int32_t Free, int32_t Walls) {
  const TTileMap Map(Rows);
  ASSERT_EQ(Map.Width(), 20);
  ASSERT_EQ(Map.Height(), 20);
  int32_t FreeCount = 0;
  int32_t WallCount = 0;
  for (int32_t Row = 0; Row < Map.Height(); ++Row) {
    for (int32_t Col = 0; Col < Map.Width(); ++Col) {
      const int32_t Cell = Map.GetCell(Col, Row);
      EXPECT_GE(Cell, 0);
      EXPECT_LE(Cell, 16);
      EXPECT_NE(Map.IsWall(Col, Row), Map.IsFree(Col, Row));
      EXPECT_EQ(Map.IsWall(Col, Row), Cell != 0);
      if (Map.IsFree(Col, Row)) ++FreeCount;
      if (Map.IsWall(Col, Row)) ++WallCount;
    }
  }
  EXPECT_EQ(FreeCount, Free);
  EXPECT_EQ(WallCount, Walls);
}

TEST(TileMap, LayoutCounts) {
  {
    SCOPED_TRACE("Level1");
    ExpectCounts(Level1, 275, 125);
  }
  {
    SCOPED_TRACE("Level2");
    ExpectCounts(Level2, 241, 159);
  }
  EXPECT_EQ(TTileMap(Level2).GetCell(2, 4), 1);  // the "@" block stands alone
}

TEST(TileMap, OutsideIsNeitherWallNorFree) {
  const TTileMap Map(Level1);
  const std::vector<std::pair<int32_t, int32_t>> Outside = {
      {-1, 0}, {0, -1}, {20, 0}, {0, 20}, {20, 20}, {-1, -1},
      {INT_MIN, 0}, {INT_MAX, 0}, {0, INT_MIN}, {0, INT_MAX}, {INT_MIN, INT_MAX},
  };
  for (const auto& [Col, Row] : Outside) {
    SCOPED_TRACE(testing::Message() << Col << "," << Row);
    EXPECT_FALSE(Map.IsWall(Col, Row));
    EXPECT_FALSE(Map.IsFree(Col, Row));
    EXPECT_EQ(Map.GetCell(Col, Row), 0);
  }
}

TEST(TileMap, FirstRowSetsTheWidth) {
  // Characters past the first row's length are never read.
  const TTileMap Longer({"  ", " ooooo", "o "});
  EXPECT_EQ(Longer.Width(), 2);
  EXPECT_EQ(Longer.Height(), 3);
  EXPECT_TRUE(Longer.IsFree(0, 1));
  EXPECT_EQ(Longer.GetCell(1, 1), 1);  // its right neighbour was cut off, not a wall
  EXPECT_FALSE(Longer.IsWall(2, 1));

  // A shorter row's missing positions are free floor.
  const TTileMap Shorter({"ooo", "o", "ooo"});
  EXPECT_EQ(Shorter.Width(), 3);
  EXPECT_TRUE(Shorter.IsFree(1, 1));
  EXPECT_TRUE(Shorter.IsFree(2, 1));
  EXPECT_EQ(Shorter.GetCell(0, 1), 1 + 1 + 4);
}

TEST(TileMap, TinyMaps) {
  const TTileMap Blanks({"  "});
  EXPECT_EQ(Blanks.Width(), 2);
  EXPECT_EQ(Blanks.Height(), 1);
  EXPECT_TRUE(Blanks.IsFree(0, 0));
  EXPECT_TRUE(Blanks.IsFree(1, 0));

  // The map's edge adds no bits.
  const TTileMap Single({"x"});
  EXPECT_EQ(Single.GetCell(0, 0), 1);

  // Only the blank is free: tabs and letters are walls.
  const TTileMap Odd({"\t@a "});
  EXPECT_EQ(Odd.GetCell(0, 0), 1 + 2);
  EXPECT_EQ(Odd.GetCell(2, 0), 1 + 8);
  EXPECT_TRUE(Odd.IsFree(3, 0));
}

TEST(TileMap, EmptyFirstRowOrNoRowsHasNoCells) {
  const TTileMap Empty({"", "oo"});
  EXPECT_EQ(Empty.Width(), 0);
  EXPECT_FALSE(Empty.IsWall(0, 0));
  EXPECT_FALSE(Empty.IsFree(0, 0));
  EXPECT_FALSE(Empty.IsWall(0, 1));
  EXPECT_EQ(Empty.GetCell(0, 0), 0);

  const TTileMap None(std::vector<std::string>{});
  EXPECT_EQ(None.Width(), 0);
  EXPECT_EQ(None.Height(), 0);
  EXPECT_FALSE(None.IsFree(0, 0));
}

}  // namespace

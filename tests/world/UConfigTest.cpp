// The built-in levels: their exact rows, the border that keeps every free cell inside, and
// actor starts that every level's own layout lets stand.
#include "world/UConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "world/UPlayer.h"
#include "world/UTileMap.h"
#include "world/UWorld.h"

namespace {

void ExpectWellFormed(const std::vector<std::string>& Level) {
  ASSERT_EQ(Level.size(), 20u);
  for (size_t Row = 0; Row < Level.size(); ++Row) {
    SCOPED_TRACE(Row);
    const std::string& Text = Level[Row];
    ASSERT_EQ(Text.size(), 20u);
    // The border is wall all round, so no free cell touches the map's edge.
    EXPECT_NE(Text.front(), ' ');
    EXPECT_NE(Text.back(), ' ');
    if (Row == 0 || Row == 19) {
      EXPECT_EQ(Text, "+------------------+");
    } else {
      EXPECT_EQ(Text.front(), '|');
      EXPECT_EQ(Text.back(), '|');
      EXPECT_EQ(Text.find_first_not_of(" o@", 1), 19u);
    }
  }
}

TEST(Config, LayoutsAreTwentyByTwentyInsideABorder) {
  {
    SCOPED_TRACE("Level1");
    ExpectWellFormed(Level1);
  }
  {
    SCOPED_TRACE("Level2");
    ExpectWellFormed(Level2);
  }
}

TEST(Config, RowsSpotChecks) {
  EXPECT_EQ(Level1[2], "|  ooo o        o  |");
  EXPECT_EQ(Level1[12], "|   oo oo oooo     |");
  EXPECT_EQ(Level1[17], "|     oo   o       |");
  EXPECT_EQ(Level2[4], "| @  ooooo     o   |");
  EXPECT_EQ(Level2[15], "|  o ooooo o   o   |");
  EXPECT_EQ(Level2[17], "|  o    oooo       |");
  // "@" appears once, in Level2 only.
  int32_t AtSigns = 0;
  for (const std::string& Row : Level2) {
    AtSigns += static_cast<int32_t>(std::count(Row.begin(), Row.end(), '@'));
  }
  EXPECT_EQ(AtSigns, 1);
  for (const std::string& Row : Level1) EXPECT_EQ(Row.find('@'), std::string::npos);
}

// Each row of the level table, by its level number.
class EveryLevel : public testing::TestWithParam<size_t> {
protected:
  const TLevel& Level() const { return Levels[GetParam()]; }
  void TearDown() override { TileMap.reset(); }
};

TEST_P(EveryLevel, LayoutIsTwentyByTwentyInsideABorder) { ExpectWellFormed(Level().Layout); }

TEST_P(EveryLevel, MainPlayerFirstThenWanderers) {
  for (size_t Index = 0; Index < Level().Starts.size(); ++Index)
    EXPECT_EQ(Level().Starts[Index].Kind, Index == 0 ? 0 : 1) << Index;
}

// A start inside a wall would keep its actor there for good; two overlapping starts would
// lock both, since a step into another actor is refused.
TEST_P(EveryLevel, EveryActorStartsOnFreeFloorClearOfTheOthers) {
  TileMap = std::make_unique<TTileMap>(Level().Layout);
  std::vector<std::unique_ptr<TPlayer>> Actors;
  for (const TActorStart& Start : Level().Starts) {
    SCOPED_TRACE(testing::Message() << Start.X << ',' << Start.Y);
    Actors.push_back(CreatePlayer(Start.Kind, Start.X, Start.Y));
    ASSERT_NE(Actors.back(), nullptr);
    EXPECT_TRUE(Actors.back()->CanStandAt(Start.X, Start.Y));
  }
  for (size_t A = 0; A < Actors.size(); ++A)
    for (size_t B = A + 1; B < Actors.size(); ++B) {
      const TPlayer& First = *Actors[A];
      const TPlayer& Second = *Actors[B];
      const bool Overlap = std::abs(First.X - Second.X) < First.HalfWidth + Second.HalfWidth &&
                           std::abs(First.Y - Second.Y) < First.HalfHeight + Second.HalfHeight;
      EXPECT_FALSE(Overlap) << A << " and " << B;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryLevel, testing::Range(size_t{0}, Levels.size()),
                         [](const testing::TestParamInfo<size_t>& Info) {
                           return "Level" + std::to_string(Info.param + 1);
                         });

}  // namespace

// The built-in layouts: their exact rows and the border that keeps every free cell inside.
#include "world/UConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

}  // namespace

// The world globals start out empty: nothing is set before the game controller's set-up.
#include "world/UWorld.h"

#include <gtest/gtest.h>

#include "gfx/UGfxDevice.h"
#include "world/UPlayer.h"
#include "world/UTileMap.h"

namespace {

TEST(World, GlobalsStartZeroOrNull) {
  EXPECT_EQ(GfxDevice, nullptr);
  EXPECT_EQ(TileMap, nullptr);
  EXPECT_EQ(TileTexture, nullptr);
  for (const auto& Player : Players) EXPECT_EQ(Player, nullptr);
  EXPECT_EQ(EyeX, 0);
  EXPECT_EQ(EyeY, 0);
}

}  // namespace

// Controllers as the browser reports them, turned into the readings the controller rule takes
// (the rule itself is tested once, in InputRuleTest).
#include "platform/web/WebControllers.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "platform/input/KeyState.h"

namespace {

const double NotANumber = std::numeric_limits<double>::quiet_NaN();

std::vector<TControllerState> Read() {
  std::array<TControllerState, MaxControllers + 1> Readings{};
  const size_t Count = ReadBrowserControllers(Readings);
  return {Readings.begin(), Readings.begin() + static_cast<std::ptrdiff_t>(Count)};
}

class BrowserControllers : public testing::Test {
protected:
  void TearDown() override { SetBrowserControllers({}); }
};

TEST_F(BrowserControllers, KeepTheDPadAndTheStickOnTheAxisScale) {
  const std::vector<TBrowserController> Pads = {{true, false, false, true, 0.5, -1.0},
                                                {false, true, true, false, NotANumber, 7.0}};
  SetBrowserControllers(Pads);
  const std::vector<TControllerState> Readings = Read();
  ASSERT_EQ(Readings.size(), 2u);
  EXPECT_TRUE(Readings[0].Up && Readings[0].Right && !Readings[0].Down && !Readings[0].Left);
  EXPECT_EQ(Readings[0].StickX, 16384);
  EXPECT_EQ(Readings[0].StickY, -32767);
  EXPECT_TRUE(!Readings[1].Up && !Readings[1].Right && Readings[1].Down && Readings[1].Left);
  EXPECT_EQ(Readings[1].StickX, 0);
  EXPECT_EQ(Readings[1].StickY, 32767);
}

TEST_F(BrowserControllers, ANewReadingReplacesTheLast) {
  const TBrowserController Right{false, false, false, true, 0.0, 0.0};
  SetBrowserControllers({&Right, 1});
  EXPECT_EQ(Read().size(), 1u);
  SetBrowserControllers({});  // the controller was pulled
  EXPECT_TRUE(Read().empty());
  const std::vector<TBrowserController> Many(MaxControllers + 3, Right);
  SetBrowserControllers(Many);
  EXPECT_EQ(Read().size(), MaxControllers);
}

TEST(StickAxisOfTravel, MeetsTheDeadZoneAtAQuarterOfTheTravel) {
  EXPECT_EQ(StickAxisOfTravel(0.0), 0);
  EXPECT_EQ(StickAxisOfTravel(1.0), 32767);
  EXPECT_EQ(StickAxisOfTravel(-1.0), -32767);
  EXPECT_EQ(StickAxisOfTravel(-3.0), -32767);
  EXPECT_EQ(StickAxisOfTravel(NotANumber), 0);
  // A quarter of the travel is the dead zone itself, not past it; a little more is.
  EXPECT_EQ(StickAxisOfTravel(0.25), StickDeadZone);
  EXPECT_GT(StickAxisOfTravel(0.2502), StickDeadZone);
  EXPECT_LT(StickAxisOfTravel(-0.2502), -StickDeadZone);
}

}  // namespace

/*
 * Gives sets of browser controllers to SetBrowserControllers and checks which arrow keys
 * IsControllerArrowDown then reports. A reading stays in force until the next one replaces it, so
 * it would leak from one test into another: the parameterised cases clear it in TearDown, and the
 * plain test ends by setting an empty one. The last test takes StickAxisOfTravel and IsStickPushed
 * on their own, without a reading.
 */
#include "platform/web/WebControllers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/StickDeadZone.h"
#include "platform/Win32Api.h"

namespace {

struct TReadingCase {
  // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
  // digits or underscores.
  const char* Name;
  std::vector<TBrowserController> Controllers;
  // The order is that of the key codes, VK_LEFT to VK_DOWN, and differs from DPad's Up, Down,
  // Left, Right.
  bool Left, Up, Right, Down;
};

// Positive Y points down: Stick(-1.0, 1.0) is expected to hold Left and Down.
TBrowserController Stick(double X, double Y) {
  TBrowserController Pad;
  Pad.StickX = X;
  Pad.StickY = Y;
  return Pad;
}

TBrowserController DPad(bool Up, bool Down, bool Left, bool Right) {
  TBrowserController Pad;
  Pad.Up = Up;
  Pad.Down = Down;
  Pad.Left = Left;
  Pad.Right = Right;
  return Pad;
}

class ControllerArrows : public testing::TestWithParam<TReadingCase> {
protected:
  void TearDown() override { SetBrowserControllers({}); }
};

TEST_P(ControllerArrows, HoldTheArrowsOfTheDPadAndTheStickPastAQuarter) {
  const TReadingCase& Case = GetParam();
  SetBrowserControllers(Case.Controllers);
  EXPECT_EQ(IsControllerArrowDown(VK_LEFT), Case.Left);
  EXPECT_EQ(IsControllerArrowDown(VK_UP), Case.Up);
  EXPECT_EQ(IsControllerArrowDown(VK_RIGHT), Case.Right);
  EXPECT_EQ(IsControllerArrowDown(VK_DOWN), Case.Down);
  EXPECT_FALSE(IsControllerArrowDown(VK_ESCAPE));
  // The arrows are the consecutive codes 37 to 40, so 36 and 41 catch a range check that is off by
  // one at either end.
  EXPECT_FALSE(IsControllerArrowDown(VK_LEFT - 1));
  EXPECT_FALSE(IsControllerArrowDown(VK_DOWN + 1));
}

const double NotANumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Readings, ControllerArrows,
    testing::Values(
        TReadingCase{"NoController", {}, false, false, false, false},
        TReadingCase{"AtRest", {Stick(0.02, -0.05)}, false, false, false, false},
        TReadingCase{"DPadRight", {DPad(false, false, false, true)}, false, false, true, false},
        TReadingCase{"DPadUpLeft", {DPad(true, false, true, false)}, true, true, false, false},
        TReadingCase{"StickAtAQuarter", {Stick(0.25, -0.25)}, false, false, false, false},
        TReadingCase{"StickPastAQuarter", {Stick(0.2502, -0.2502)}, false, true, true, false},
        TReadingCase{"StickDownLeft", {Stick(-1.0, 1.0)}, true, false, false, true},
        TReadingCase{"StickOutOfRange", {Stick(7.0, -7.0)}, false, true, true, false},
        TReadingCase{"StickNotANumber", {Stick(NotANumber, NotANumber)}, false, false, false,
                     false},
        // Every controller counts, as every keyboard key does.
        TReadingCase{"TwoControllers", {DPad(false, true, false, false), Stick(-0.9, 0.0)}, true,
                     false, false, true}),
    [](const testing::TestParamInfo<TReadingCase>& Info) { return std::string(Info.param.Name); });

// The parameterised suite is registered as Readings/ControllerArrows, so this plain test can share
// the name; it does not get the fixture's TearDown.
TEST(ControllerArrows, ANewReadingReplacesTheLast) {
  const TBrowserController Right = DPad(false, false, false, true);
  SetBrowserControllers({&Right, 1});
  EXPECT_TRUE(IsControllerArrowDown(VK_RIGHT));
  SetBrowserControllers({});  // the controller was pulled
  EXPECT_FALSE(IsControllerArrowDown(VK_RIGHT));
}

TEST(StickAxisOfTravel, MeetsTheDeadZoneAtAQuarterOfTheTravel) {
  EXPECT_EQ(StickAxisOfTravel(0.0), 0);
  EXPECT_EQ(StickAxisOfTravel(1.0), 32767);
  EXPECT_EQ(StickAxisOfTravel(-1.0), -32767);
  EXPECT_EQ(StickAxisOfTravel(-3.0), -32767);
  EXPECT_EQ(StickAxisOfTravel(NotANumber), 0);
  // A quarter of 32767 is 8191.75 and 0.2502 of it is about 8198, so the two inputs fall on either
  // side of the threshold however the product is rounded.
  EXPECT_FALSE(IsStickPushed(StickAxisOfTravel(0.25), 1));
  EXPECT_TRUE(IsStickPushed(StickAxisOfTravel(0.2502), 1));
  EXPECT_TRUE(IsStickPushed(StickAxisOfTravel(-0.2502), -1));
}

}  // namespace

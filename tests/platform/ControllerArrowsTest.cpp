// The controller rule every platform shares: which arrows a D-pad and a left stick hold.
#include "platform/ControllerArrows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TArrowCase {
  const char* Name;
  // The initialisers in the table run up, down, left, right, stick X, stick Y. Positive Y points
  // down, so a Y of 32767 holds the down arrow.
  TControllerState State;
  // The expected flags run left, up, right, down, which is not the order of the D-pad flags in
  // State.
  bool Left, Up, Right, Down;
};

class ControllerArrows : public testing::TestWithParam<TArrowCase> {};

TEST_P(ControllerArrows, HoldTheArrowsOfTheDPadAndOfTheStickPastTheDeadZone) {
  const TArrowCase& Case = GetParam();
  EXPECT_EQ(ControllerHoldsArrow(Case.State, VK_LEFT), Case.Left);
  EXPECT_EQ(ControllerHoldsArrow(Case.State, VK_UP), Case.Up);
  EXPECT_EQ(ControllerHoldsArrow(Case.State, VK_RIGHT), Case.Right);
  EXPECT_EQ(ControllerHoldsArrow(Case.State, VK_DOWN), Case.Down);
  // The four arrow codes are consecutive from VK_LEFT to VK_DOWN, so the codes just outside them
  // catch a range check that is off by one.
  for (const int32_t Other : {0, VK_ESCAPE, VK_LEFT - 1, VK_DOWN + 1, int{'A'}})
    EXPECT_FALSE(ControllerHoldsArrow(Case.State, Other)) << Other;
}

// The dead zone is exclusive: a stick at exactly StickDeadZone holds nothing, one unit more holds
// an arrow. Both signs are tried, as are the ends of the signed 16-bit range.
INSTANTIATE_TEST_SUITE_P(
    States, ControllerArrows,
    testing::Values(
        TArrowCase{"AtRest", {}, false, false, false, false},
        TArrowCase{"DPadUp", {true, false, false, false, 0, 0}, false, true, false, false},
        TArrowCase{"DPadDownRight", {false, true, false, true, 0, 0}, false, false, true, true},
        TArrowCase{"StickAtTheDeadZone",
                   {false, false, false, false, StickDeadZone, -StickDeadZone}, false, false,
                   false, false},
        TArrowCase{"StickPastTheDeadZone",
                   {false, false, false, false, StickDeadZone + 1, -StickDeadZone - 1}, false, true,
                   true, false},
        TArrowCase{"StickFullyLeftAndDown", {false, false, false, false, -32768, 32767}, true,
                   false, false, true},
        // The D-pad and the stick add up, even when they disagree.
        TArrowCase{"DPadLeftStickRight", {false, false, true, false, 32767, 0}, true, false, true,
                   false}),
    [](const testing::TestParamInfo<TArrowCase>& Info) { return std::string(Info.param.Name); });

}  // namespace

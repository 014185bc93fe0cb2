// An XInput controller's reading as arrow keys: stand-in readings of the D-pad and both
// sticks, against the held arrows the game must see.
#include "platform/XInputArrows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/StickDeadZone.h"
#include "platform/Win32Api.h"

namespace {

struct TCase {
  std::string Name;
  TXInputGamepad Pad;
  std::vector<int32_t> Held;  // in the order left, right, up, down
};

TXInputGamepad Buttons(uint16_t Bits) { return {Bits, 0, 0, 0, 0, 0, 0}; }
TXInputGamepad LeftStick(int16_t X, int16_t Y) { return {0, 0, 0, X, Y, 0, 0}; }

constexpr int16_t PastZone = StickDeadZone + 1;

const TCase Cases[] = {
    {"AtRest", Buttons(0), {}},
    {"DPadLeft", Buttons(XInputDPadLeft), {VK_LEFT}},
    {"DPadRight", Buttons(XInputDPadRight), {VK_RIGHT}},
    {"DPadUp", Buttons(XInputDPadUp), {VK_UP}},
    {"DPadDown", Buttons(XInputDPadDown), {VK_DOWN}},
    {"DPadUpAndLeft", Buttons(XInputDPadUp | XInputDPadLeft), {VK_LEFT, VK_UP}},
    // Buttons beside the D-pad (A, B, Start) steer nothing.
    {"OtherButtons", Buttons(0x1000 | 0x2000 | 0x0010), {}},
    {"StickFullLeft", LeftStick(-32768, 0), {VK_LEFT}},
    {"StickFullRight", LeftStick(32767, 0), {VK_RIGHT}},
    // XInput counts the stick's Y upward, unlike the screen.
    {"StickPushedUp", LeftStick(0, 32767), {VK_UP}},
    {"StickPulledDown", LeftStick(0, -32768), {VK_DOWN}},
    {"StickJustPastTheZone", LeftStick(PastZone, -PastZone), {VK_RIGHT, VK_DOWN}},
    {"StickOnTheZone", LeftStick(StickDeadZone, -StickDeadZone), {}},
    {"StickWornAtRest", LeftStick(3000, -2500), {}},
    {"RightStickAndTriggers", TXInputGamepad{0, 255, 255, 0, 0, 32767, -32768}, {}},
    {"DPadAgainstTheStick", TXInputGamepad{XInputDPadLeft, 0, 0, 32767, 0, 0, 0},
     {VK_LEFT, VK_RIGHT}},
};

class XInputArrows : public testing::TestWithParam<TCase> {};

TEST_P(XInputArrows, HoldTheArrowsOfTheDPadAndTheLeftStick) {
  const TCase& Case = GetParam();
  std::vector<int32_t> Held;
  for (const int32_t Key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
    if (IsXInputArrowDown(Case.Pad, Key)) Held.push_back(Key);
  EXPECT_EQ(Held, Case.Held);
  // No other key is ever held by a controller.
  for (const int32_t Key : {0, VK_ESCAPE, 0x0D, 0x7A, 0x41, 255})
    EXPECT_FALSE(IsXInputArrowDown(Case.Pad, Key)) << Key;
}

INSTANTIATE_TEST_SUITE_P(Readings, XInputArrows, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase>& Info) { return Info.param.Name; });

}  // namespace

// An XInput controller's reading as the controller rule takes it: which D-pad bits are its four
// buttons, and the stick's Y turned to count downward. (The rule itself is tested once, in
// InputRuleTest.)
#include "platform/input/XInputReading.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct TCase {
  std::string Name;
  TXInputGamepad Pad;
  TControllerState State;
};

TXInputGamepad Buttons(uint16_t Bits) { return {Bits, 0, 0, 0, 0, 0, 0}; }
TXInputGamepad LeftStick(int16_t X, int16_t Y) { return {0, 0, 0, X, Y, 0, 0}; }

const TCase Cases[] = {
    {"AtRest", Buttons(0), {}},
    {"DPadUp", Buttons(XInputDPadUp), {true, false, false, false, 0, 0}},
    {"DPadDown", Buttons(XInputDPadDown), {false, true, false, false, 0, 0}},
    {"DPadLeft", Buttons(XInputDPadLeft), {false, false, true, false, 0, 0}},
    {"DPadRight", Buttons(XInputDPadRight), {false, false, false, true, 0, 0}},
    {"DPadUpAndLeft", Buttons(XInputDPadUp | XInputDPadLeft), {true, false, true, false, 0, 0}},
    // Buttons beside the D-pad (A, B, Start) steer nothing.
    {"OtherButtons", Buttons(0x1000 | 0x2000 | 0x0010), {}},
    {"StickRight", LeftStick(32767, 0), {false, false, false, false, 32767, 0}},
    // XInput counts the stick's Y upward, unlike the screen; its full travel both ways.
    {"StickPushedUp", LeftStick(0, 32767), {false, false, false, false, 0, -32767}},
    {"StickPulledDown", LeftStick(-32768, -32768), {false, false, false, false, -32768, 32768}},
    {"RightStickAndTriggers", TXInputGamepad{0, 255, 255, 0, 0, 32767, -32768}, {}},
};

void PrintTo(const TCase& Case, std::ostream* Out) { *Out << Case.Name; }

class XInputReading : public testing::TestWithParam<TCase> {};

TEST_P(XInputReading, GivesTheDPadAndTheLeftStickCountedDownward) {
  const TCase& Case = GetParam();
  const TControllerState State = ControllerStateOf(Case.Pad);
  EXPECT_EQ(State.Up, Case.State.Up);
  EXPECT_EQ(State.Down, Case.State.Down);
  EXPECT_EQ(State.Left, Case.State.Left);
  EXPECT_EQ(State.Right, Case.State.Right);
  EXPECT_EQ(State.StickX, Case.State.StickX);
  EXPECT_EQ(State.StickY, Case.State.StickY);
}

INSTANTIATE_TEST_SUITE_P(Readings, XInputReading, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TCase>& Info) { return Info.param.Name; });

}  // namespace

// The input layer's rule, once for every platform: keys held on the keyboard and the touch pad
// and controllers' readings in, the walks and the end key that the game's key queries see out.
#include "platform/input/KeyState.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Win32Api.h"
#include "platform/input/Actions.h"
#include "platform/input/KeyCodes.h"
#include "tests/platform/KeyExpectations.h"

namespace {

struct TPress {
  TKeyCode Code;
  char Typed;  // what the layout types on the key
};

// The controllers the stand-in reader reports.
std::vector<TControllerState> Controllers;

size_t ReadStandInControllers(std::span<TControllerState> Readings) {
  size_t Count = 0;
  for (const TControllerState& State : Controllers)
    if (Count < Readings.size()) Readings[Count++] = State;
  return Count;
}

// Every test starts with nothing held and the stand-in controllers plugged in.
class HeldInput : public testing::Test {
protected:
  void SetUp() override {
    Reset();
    SetControllerReader(&ReadStandInControllers);
  }
  void TearDown() override {
    Reset();
    SetControllerReader(nullptr);
  }
  static void Reset() {
    ReleaseAllKeys();
    ReleaseKeyboard();
    ReleasePad();
    Controllers.clear();
  }
  static void Press(const TPress& Key) { PressKey(Key.Code, VirtualKeyOf(Key.Code, Key.Typed)); }
};

constexpr TControllerState Stick(int32_t X, int32_t Y) {
  return {false, false, false, false, X, Y};
}
constexpr TControllerState DPad(bool Up, bool Down, bool Left, bool Right) {
  return {Up, Down, Left, Right, 0, 0};
}

struct TRuleCase {
  std::string Name;
  std::vector<TPress> Keyboard;
  std::vector<TKeyCode> Pad;
  std::vector<TControllerState> Readings;
  std::vector<int32_t> ToolKeys;  // held through SetKeyHeld, as maze-capture does
  std::vector<int32_t> Held;      // of VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_ESCAPE, in that order
};

void PrintTo(const TRuleCase& Case, std::ostream* Out) { *Out << Case.Name; }

class InputRule : public HeldInput, public testing::WithParamInterface<TRuleCase> {};

TEST_P(InputRule, HoldsTheGamesKeysOfEveryHandAsOne) {
  const TRuleCase& Case = GetParam();
  for (const TPress& Key : Case.Keyboard) Press(Key);
  for (const TKeyCode Code : Case.Pad) HoldPadKey(Code, true);
  for (const int32_t Key : Case.ToolKeys) SetKeyHeld(Key, true);
  Controllers = Case.Readings;
  std::vector<int32_t> Held;
  for (const int32_t Key : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_ESCAPE}) {
    const bool Down = IsKeyDown(Key);
    // The game reads the same through GetAsyncKeyState: bit 15 while held.
    EXPECT_EQ(GetAsyncKeyState(Key), Down ? static_cast<SHORT>(-32768) : SHORT{0}) << Key;
    if (Down) Held.push_back(Key);
  }
  EXPECT_EQ(Held, Case.Held);
}

constexpr int32_t Zone = StickDeadZone;

const TRuleCase RuleCases[] = {
    {"NothingHeld", {}, {}, {}, {}, {}},
    {"ArrowUp", {{TKeyCode::ArrowUp, 0}}, {}, {}, {}, {VK_UP}},
    {"W", {{TKeyCode::KeyW, 'w'}}, {}, {}, {}, {VK_UP}},
    {"ASD", {{TKeyCode::KeyA, 'a'}, {TKeyCode::KeyS, 's'}, {TKeyCode::KeyD, 'd'}}, {}, {}, {},
     {VK_LEFT, VK_RIGHT, VK_DOWN}},
    // By their places: AZERTY types Z Q S D there, Dvorak , A O E.
    {"AzertyZ", {{TKeyCode::KeyW, 'z'}}, {}, {}, {}, {VK_UP}},
    {"AzertyQ", {{TKeyCode::KeyA, 'q'}}, {}, {}, {}, {VK_LEFT}},
    {"AzertyAWalksNot", {{TKeyCode::KeyQ, 'a'}}, {}, {}, {}, {}},
    {"DvorakCommaAOE",
     {{TKeyCode::KeyW, ','}, {TKeyCode::KeyA, 'a'}, {TKeyCode::KeyS, 'o'}, {TKeyCode::KeyD, 'e'}},
     {}, {}, {}, {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}},
    // Two keys of one walk are one held direction, not two.
    {"LeftAndA", {{TKeyCode::ArrowLeft, 0}, {TKeyCode::KeyA, 'a'}}, {}, {}, {}, {VK_LEFT}},
    {"UpAndDownBothHeld", {{TKeyCode::ArrowUp, 0}, {TKeyCode::KeyS, 's'}}, {}, {}, {},
     {VK_UP, VK_DOWN}},
    {"Escape", {{TKeyCode::Escape, 0}}, {}, {}, {}, {VK_ESCAPE}},
    {"OtherKeysWalkNot", {{TKeyCode::F11, 0}, {TKeyCode::Enter, 0}, {TKeyCode::KeyE, 'e'}}, {},
     {}, {}, {}},
    {"PadRightAndEnd", {}, {TKeyCode::ArrowRight, TKeyCode::Escape}, {}, {}, {VK_RIGHT, VK_ESCAPE}},
    {"PadAndKeyboardOnOneKey", {{TKeyCode::ArrowRight, 0}}, {TKeyCode::ArrowRight}, {}, {},
     {VK_RIGHT}},
    {"ToolKeys", {}, {}, {}, {VK_LEFT, VK_DOWN}, {VK_LEFT, VK_DOWN}},
    {"ControllerAtRest", {}, {}, {TControllerState{}}, {}, {}},
    {"StickWornAtRest", {}, {}, {Stick(3000, -2500)}, {}, {}},
    {"DPadUp", {}, {}, {DPad(true, false, false, false)}, {}, {VK_UP}},
    {"DPadDownRight", {}, {}, {DPad(false, true, false, true)}, {}, {VK_RIGHT, VK_DOWN}},
    {"StickOnTheZone", {}, {}, {Stick(Zone, -Zone)}, {}, {}},
    {"StickOnTheZoneTheOtherWay", {}, {}, {Stick(-Zone, Zone)}, {}, {}},
    {"StickJustPastTheZone", {}, {}, {Stick(Zone + 1, -Zone - 1)}, {}, {VK_UP, VK_RIGHT}},
    {"StickJustPastTheOtherWay", {}, {}, {Stick(-Zone - 1, Zone + 1)}, {}, {VK_LEFT, VK_DOWN}},
    {"StickFullyLeftAndDown", {}, {}, {Stick(-32768, 32767)}, {}, {VK_LEFT, VK_DOWN}},
    // XInput's full pull down (-32768 on its upward scale) is past the end of the other scales.
    {"XInputStickFullyDown", {}, {}, {Stick(0, 32768)}, {}, {VK_DOWN}},
    // The D-pad and the stick add up, even when they disagree.
    {"DPadLeftStickRight", {}, {}, {{false, false, true, false, 32767, 0}}, {}, {VK_LEFT, VK_RIGHT}},
    {"TwoControllers", {}, {}, {DPad(false, true, false, false), Stick(-30000, 0)}, {},
     {VK_LEFT, VK_DOWN}},
    {"ControllerAndKeyboardOnOneWalk", {{TKeyCode::KeyD, 'd'}}, {}, {DPad(false, false, false, true)},
     {}, {VK_RIGHT}},
};

INSTANTIATE_TEST_SUITE_P(Cases, InputRule, testing::ValuesIn(RuleCases),
                         [](const testing::TestParamInfo<TRuleCase>& Info) { return Info.param.Name; });

TEST_F(HeldInput, AKeyAnswersToTheCodeItsEventStoodForAndToItsSide) {
  Press({TKeyCode::KeyW, 'z'});  // AZERTY's Z key
  EXPECT_TRUE(IsKeyDown('Z'));
  EXPECT_FALSE(IsKeyDown('W'));
  Press({TKeyCode::ShiftLeft, 0});
  Press({TKeyCode::ShiftRight, 0});
  EXPECT_TRUE(IsKeyDown(0x10));
  EXPECT_TRUE(IsKeyDown(0xA0));
  EXPECT_TRUE(IsKeyDown(0xA1));
  // Letting go of one Shift leaves the other, and VK_SHIFT, held.
  ReleaseKey(TKeyCode::ShiftRight);
  EXPECT_TRUE(IsKeyDown(0x10));
  EXPECT_TRUE(IsKeyDown(0xA0));
  EXPECT_FALSE(IsKeyDown(0xA1));
  ReleaseKey(TKeyCode::KeyW);
  EXPECT_FALSE(IsKeyDown('Z'));
  EXPECT_FALSE(IsKeyDown(VK_UP));
}

TEST_F(HeldInput, PadAndKeyboardHoldTheSameKeysEachOnItsOwn) {
  HoldPadKey(TKeyCode::ArrowRight, true);
  HoldPadKey(TKeyCode::ArrowDown, true);  // two fingers: a diagonal
  Press({TKeyCode::ArrowRight, 0});
  HoldPadKey(TKeyCode::ArrowRight, false);
  EXPECT_TRUE(IsKeyDown(VK_RIGHT)) << "the keyboard still holds it";
  ReleaseKeyboard();  // the keyboard's focus is lost; the finger stays
  EXPECT_FALSE(IsKeyDown(VK_RIGHT));
  EXPECT_TRUE(IsKeyDown(VK_DOWN));
  ReleasePad();
  EXPECT_FALSE(IsKeyDown(VK_DOWN));
}

TEST_F(HeldInput, PullingTheControllersOrTheReaderReleasesTheirWalks) {
  Controllers = {DPad(false, false, false, true)};
  EXPECT_TRUE(IsKeyDown(VK_RIGHT));
  Controllers.clear();
  EXPECT_FALSE(IsKeyDown(VK_RIGHT));
  Controllers = {DPad(false, false, false, true)};
  SetControllerReader(nullptr);
  EXPECT_FALSE(IsKeyDown(VK_RIGHT));
}

TEST_F(HeldInput, CodesOutsideTheKeysAreNeverHeld) {
  Press({TKeyCode::F11, 0});  // full screen's action has no code of its own
  PressKey(TKeyCode::None, 0x41);
  HoldPadKey(TKeyCode::None, true);
  SetKeyHeld(256, true);
  SetKeyHeld(-1, true);
  for (const int32_t Key : {0, -1, 256, 65535, 0x41}) EXPECT_FALSE(IsKeyDown(Key)) << Key;
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(256), 0);
}

// Every key of the layer has its expectations, once.
TEST(KeyCodes, EachKeyIsExpectedOnce) {
  for (size_t Index = 1; Index < KeyCodeCount; ++Index) {
    int32_t Found = 0;
    for (const TKeyExpectation& Key : KeyExpectations)
      if (Key.Code == static_cast<TKeyCode>(Index)) ++Found;
    EXPECT_EQ(Found, 1) << "key code " << Index;
  }
}

class KeyVirtualKeys : public testing::TestWithParam<TKeyExpectation> {};

TEST_P(KeyVirtualKeys, AreTheKeysOwnWhenTheLayoutTypesNoLetter) {
  const TKeyExpectation& Key = GetParam();
  EXPECT_EQ(VirtualKeyOf(Key.Code, '\0'), Key.VirtualKey);
  EXPECT_EQ(SideVirtualKeyOf(Key.Code), Key.SideVirtualKey);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyVirtualKeys, testing::ValuesIn(KeyExpectations),
                         [](const testing::TestParamInfo<TKeyExpectation>& Info) {
                           return KeyExpectationName(Info.param);
                         });

TEST(KeyCodes, LettersAndDigitsFollowWhatTheLayoutTypes) {
  struct TCase { TKeyCode Code; char Typed; uint16_t VirtualKey; };
  const TCase Cases[] = {
      {TKeyCode::KeyQ, 'a', 'A'},      // AZERTY's A sits where Q is
      {TKeyCode::KeyB, 'B', 'B'},      // shifted
      {TKeyCode::KeyW, ',', 'W'},      // Dvorak's comma: the place's own code
      {TKeyCode::Digit1, '&', '1'},    // AZERTY's digit row types & unshifted
      {TKeyCode::Digit7, '7', '7'},
      {TKeyCode::Space, ' ', 0x20},
      {TKeyCode::Enter, '\r', 0x0D},
      {TKeyCode::None, 'a', 0},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(Case.Code) << " typing " << Case.Typed);
    EXPECT_EQ(VirtualKeyOf(Case.Code, Case.Typed), Case.VirtualKey);
  }
}

TEST(Bindings, FullScreenIsF11OrAltWithEitherEnter) {
  struct TCase { TKeyCode Code; bool Alt; bool Toggles; };
  const TCase Cases[] = {
      {TKeyCode::F11, false, true},        {TKeyCode::F11, true, true},
      {TKeyCode::Enter, true, true},       {TKeyCode::Enter, false, false},
      {TKeyCode::NumpadEnter, true, true}, {TKeyCode::NumpadEnter, false, false},
      {TKeyCode::AltLeft, true, false},    {TKeyCode::KeyW, true, false},
      {TKeyCode::Escape, false, false},    {TKeyCode::None, true, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(Case.Code) << (Case.Alt ? " with Alt" : ""));
    EXPECT_EQ(IsFullscreenToggle(Case.Code, Case.Alt), Case.Toggles);
  }
}

TEST(Bindings, TheEndKeysReleaseReachesTheFormAsEscape) {
  EXPECT_EQ(KeyUpVirtualKey(TKeyCode::Escape, 0x1B), VK_ESCAPE);
  EXPECT_EQ(KeyUpVirtualKey(TKeyCode::KeyW, 'Z'), 'Z');
  EXPECT_EQ(KeyUpVirtualKey(TKeyCode::ArrowLeft, VK_LEFT), VK_LEFT);
  EXPECT_EQ(VirtualKeyOfAction(TAction::EndGame), VK_ESCAPE);
  EXPECT_EQ(VirtualKeyOfAction(TAction::ToggleFullscreen), 0);
}

}  // namespace

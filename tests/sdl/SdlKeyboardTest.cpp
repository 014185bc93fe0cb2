// The keyboard through SDL: its scancodes against the one table of expectations, then
// GetAsyncKeyState and the form's key-up event, driven by real X key events from xdotool.
#include "platform/sdl/SdlKeyboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Forms.h"
#include "platform/input/KeyState.h"
#include "platform/Win32Api.h"
#include "platform/sdl/SdlVideo.h"
#include "tests/platform/KeyExpectations.h"
#include "tests/sdl/DisplayTestSupport.h"

namespace {

// Checks the scancode table against the shared expectations in both directions, then the held-key
// state read back by GetAsyncKeyState, whose bit 0x8000 means down. Keys are first set directly
// with SetKeyHeld, then by X events from xdotool. The event tests put their steps in the form's
// timer and call Application.Run, which ends once a handler closes the form. Keys sent on one tick
// show their effect by a later one, so a step polls instead of expecting an answer at once.
bool IsDown(int32_t VirtualKey) { return (GetAsyncKeyState(VirtualKey) & 0x8000) != 0; }

// SDL's scancodes are the USB usage numbers.
class SdlScancodes : public testing::TestWithParam<TKeyExpectation> {};

TEST_P(SdlScancodes, NameTheKeyInItsPlace) {
  EXPECT_EQ(KeyCodeOfScancode(GetParam().UsbUsage), GetParam().Code);
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlScancodes, testing::ValuesIn(KeyExpectations),
                         [](const testing::TestParamInfo<TKeyExpectation>& Info) {
                           return KeyExpectationName(Info.param);
                         });

// The cases above prove that listed keys map correctly; this walks the whole scancode range the
// other way, so a scancode mapped without an entry in KeyExpectations fails as well.
TEST(SdlScancodeTable, NamesNoOtherScancode) {
  for (int32_t Scancode = 0; Scancode < SDL_NUM_SCANCODES; ++Scancode) {
    const TKeyCode Code = KeyCodeOfScancode(Scancode);
    if (Code == TKeyCode::None) continue;
    bool Expected = false;
    for (const TKeyExpectation& Key : KeyExpectations)
      Expected = Expected || (Key.UsbUsage == Scancode && Key.Code == Code);
    EXPECT_TRUE(Expected) << SDL_GetScancodeName(static_cast<SDL_Scancode>(Scancode));
  }
}

class TKeyForm : public TForm {
public:
  TKeyForm() : Timer(this) {
    SetBounds(100, 100, 319, 200);
    SetCaption("keys");
    Timer.Interval = 10;
  }
  TTimer Timer;
};

class SdlKeyboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(HasDisplay());
    std::string Error;
    ASSERT_TRUE(Application.Initialize(Error)) << Error;
  }
  void TearDown() override {
    ReleaseAllKeys();
    QuitSdlVideo();
  }
};

TEST_F(SdlKeyboardTest, HeldKeysShowThroughWithTheRealKeyboardPluggedIn) {
  const int32_t Keys[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_ESCAPE, 'A', '7'};
  for (int32_t Key : Keys) {
    SCOPED_TRACE(Key);
    EXPECT_FALSE(IsDown(Key));
    SetKeyHeld(Key, true);
    EXPECT_TRUE(IsDown(Key));
    // -32768 is 0x8000 in 16 bits, so this also demands that the bits below the down flag are
    // clear.
    EXPECT_EQ(GetAsyncKeyState(Key), static_cast<SHORT>(-32768));
    SetKeyHeld(Key, false);
    EXPECT_FALSE(IsDown(Key));
  }
  // -1 and 256 are the nearest codes outside 0 to 255 and must read as not held.
  EXPECT_EQ(GetAsyncKeyState(-1), 0);
  EXPECT_EQ(GetAsyncKeyState(256), 0);
}

// Runs a form whose ticks hand control to Step until it answers true (or a bound of ticks
// passes), then closes it. Key events from xdotool reach the focused window in between.
class SdlKeyEventTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(HasDisplay());
    ASSERT_TRUE(HasProgram("xdotool"));
    std::string Error;
    ASSERT_TRUE(Application.Initialize(Error)) << Error;
    Application.CreateForm(Form);
    Form->OnDestroy = [this](TObject*) { ++Destroys; };
  }
  void TearDown() override { ReleaseAllKeys(); }

  static void Send(const std::string& Keys) {
    std::string Output;
    // A failure here returns from Send alone; the calling tick goes on, and the tick bound ends
    // the run.
    ASSERT_TRUE(RunCommand("xdotool " + Keys, Output)) << Keys;
  }

  void HoldUntilSeen(const std::string& Key, int32_t VirtualKey);

  TKeyForm* Form = nullptr;
  int32_t Destroys = 0;
  // Closes the form when an awaited key never arrives, so the test fails instead of hanging.
  static constexpr int32_t MaxTicks = 1000;
};

TEST_F(SdlKeyEventTest, ReleasedKeysReachOnKeyUpWithTheirCodeAndShiftState) {
  std::vector<std::pair<uint16_t, TShiftState>> Released;
  int32_t Ticks = 0;
  Form->OnKeyUp = [&](TObject* Sender, uint16_t& Key, TShiftState Shift) {
    EXPECT_EQ(Sender, Form);
    Released.emplace_back(Key, Shift);
    // Shift is let go only after Escape, so Escape's key-up still carries ShiftStateShift and
    // Shift's own has no place in the expected list.
    if (Key == VK_ESCAPE) Form->Close();
  };
  Form->Timer.OnTimer = [&](TObject*) {
    ++Ticks;
    if (Ticks == 1) Send("key a 4 Left keydown shift key Escape keyup shift");
    if (Ticks == MaxTicks) Form->Close();
  };
  Application.Run();

  const std::vector<std::pair<uint16_t, TShiftState>> Expected = {
      {0x41, 0}, {0x34, 0}, {VK_LEFT, 0}, {VK_ESCAPE, ShiftStateShift}};
  EXPECT_EQ(Released, Expected);
  // Reaching MaxTicks would mean that the bound closed the form, not Escape.
  EXPECT_LT(Ticks, MaxTicks);
  EXPECT_EQ(Destroys, 1);
}

// Holds the X key Key and waits until VirtualKey is down, then lets go and waits until it is up.
void SdlKeyEventTest::HoldUntilSeen(const std::string& Key, int32_t VirtualKey) {
  enum class TPhase { Press, WaitDown, WaitUp, Done };
  TPhase Phase = TPhase::Press;
  int32_t Ticks = 0;
  Form->Timer.OnTimer = [&](TObject*) {
    ++Ticks;
    // For "w" and VK_UP: the first tick finds Up released and sends keydown, later ticks poll
    // until it reads down and send keyup, and more poll until it reads up and close the form.
    switch (Phase) {
      case TPhase::Press:
        EXPECT_FALSE(IsDown(VirtualKey));
        Send("keydown " + Key);
        Phase = TPhase::WaitDown;
        break;
      case TPhase::WaitDown:
        if (IsDown(VirtualKey)) {
          // One X key must hold one arrow only: for VK_UP, Left, Right and Down must read up.
          for (const int32_t Other : {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
            if (Other == VirtualKey) continue;
            EXPECT_FALSE(IsDown(Other)) << Other;
          }
          Send("keyup " + Key);
          Phase = TPhase::WaitUp;
        }
        break;
      case TPhase::WaitUp:
        if (!IsDown(VirtualKey)) {
          Phase = TPhase::Done;
          Form->Close();
        }
        break;
      case TPhase::Done:
        break;
    }
    if (Ticks == MaxTicks) Form->Close();
  };
  Application.Run();
  EXPECT_EQ(Phase, TPhase::Done);
}

TEST_F(SdlKeyEventTest, GetAsyncKeyStateFollowsTheRealKeyboard) { HoldUntilSeen("Right", VK_RIGHT); }

// W walks up by its place, as the Up arrow does.
TEST_F(SdlKeyEventTest, WIsHeldAsTheUpArrow) { HoldUntilSeen("w", VK_UP); }

}  // namespace

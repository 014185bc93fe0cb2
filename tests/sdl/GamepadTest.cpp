// Game controllers as arrow keys, driven through SDL's virtual joystick: plugged in after
// start-up, pulled again, and walking the player exactly as the keyboard does.
#include "platform/sdl/SdlGamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/UGameMain.h"
#include "platform/input/KeyState.h"
#include "platform/Win32Api.h"
#include "platform/Window.h"
#include "platform/sdl/SdlVideo.h"
#include "tests/sdl/DisplayTestSupport.h"
#include "world/UPlayer.h"
#include "world/UTileMap.h"
#include "world/UWorld.h"

namespace {

// Feeds a virtual controller's input through HandleGamepadEvent and checks the outcome as held
// arrow keys, read from the top bit of GetAsyncKeyState. Every change to the pad pumps the events
// before it returns, so a test can look at the keys straight away. The last test plays the same
// ticks once by keyboard and once by pad, and compares where the players end up.
bool IsDown(int32_t VirtualKey) { return (GetAsyncKeyState(VirtualKey) & 0x8000) != 0; }

// Lets SDL read the virtual controller and hands the events to the game's handler, as the
// message loop does.
void PumpEvents() {
  SDL_PumpEvents();
  SDL_Event Event;
  while (SDL_PollEvent(&Event) != 0) HandleGamepadEvent(Event);
}

// A virtual controller with the standard buttons and axes, attached for one test.
class TVirtualPad {
public:
  TVirtualPad() {
    SDL_VirtualJoystickDesc Desc{};
    Desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    Desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    Desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    Desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    Desc.name = "virtual pad";
    // A negative index means the attach failed; FJoystick then stays null and Attached() tells the
    // test.
    FIndex = SDL_JoystickAttachVirtualEx(&Desc);
    if (FIndex >= 0) FJoystick = SDL_JoystickOpen(FIndex);
    // Delivers the device-added event, so the handler knows the controller before the first press.
    PumpEvents();
  }
  // A pad local to a test body is gone before TearDown shuts SDL down.
  ~TVirtualPad() { Pull(); }
  // A copy would close and detach the same joystick twice.
  TVirtualPad(const TVirtualPad&) = delete;
  TVirtualPad& operator=(const TVirtualPad&) = delete;

  bool Attached() const { return FJoystick != nullptr; }
  void Press(SDL_GameControllerButton Button, bool Down) {
    // This only stores the new state; the button event arises when PumpEvents has SDL read the
    // device.
    SDL_JoystickSetVirtualButton(FJoystick, Button, Down ? 1 : 0);
    PumpEvents();
  }
  void Tilt(SDL_GameControllerAxis Axis, int16_t Value) {
    SDL_JoystickSetVirtualAxis(FJoystick, Axis, Value);
    PumpEvents();
  }
  void Pull() {
    // Makes a second call harmless: a test may pull the pad itself, and the destructor calls this
    // again.
    if (FJoystick == nullptr) return;
    SDL_JoystickClose(FJoystick);
    FJoystick = nullptr;
    SDL_JoystickDetachVirtual(FIndex);
    // Hands the removal to the handler now, so its effect on the keys can be checked as soon as
    // Pull returns.
    PumpEvents();
  }

private:
  int FIndex = -1;
  SDL_Joystick* FJoystick = nullptr;
};

class Gamepad : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(HasDisplay());
    std::string Error;
    ASSERT_TRUE(InitializeSdlVideo(Error)) << Error;
    // Key state is not tied to a fixture object, so a key left held by an earlier test would show
    // up in this one.
    ReleaseAllKeys();
  }
  void TearDown() override { QuitSdlVideo(); }
};

constexpr std::array<int32_t, 4> ArrowKeys{VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};

// Keys come out in the order of ArrowKeys, and the whole list is compared, so an extra arrow fails
// a test just as a missing one does.
std::vector<int32_t> HeldArrows() {
  std::vector<int32_t> Held;
  for (const int32_t Key : ArrowKeys)
    if (IsDown(Key)) Held.push_back(Key);
  return Held;
}

TEST_F(Gamepad, DPadAndLeftStickAreTheArrowKeys) {
  TVirtualPad Pad;
  ASSERT_TRUE(Pad.Attached()) << SDL_GetError();
  EXPECT_EQ(HeldArrows(), std::vector<int32_t>{});

  struct TButtonCase { SDL_GameControllerButton Button; int32_t Key; };
  for (const TButtonCase& Case : {TButtonCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, VK_LEFT},
                                  TButtonCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VK_RIGHT},
                                  TButtonCase{SDL_CONTROLLER_BUTTON_DPAD_UP, VK_UP},
                                  TButtonCase{SDL_CONTROLLER_BUTTON_DPAD_DOWN, VK_DOWN}}) {
    SCOPED_TRACE(Case.Key);
    Pad.Press(Case.Button, true);
    EXPECT_EQ(HeldArrows(), std::vector<int32_t>{Case.Key});
    Pad.Press(Case.Button, false);
    EXPECT_EQ(HeldArrows(), std::vector<int32_t>{});
  }

  struct TStickCase { SDL_GameControllerAxis Axis; int16_t Value; std::vector<int32_t> Held; };
  const TStickCase StickCases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, {VK_RIGHT}},
      {SDL_CONTROLLER_AXIS_LEFTX, -32768, {VK_LEFT}},
      {SDL_CONTROLLER_AXIS_LEFTX, 4000, {}},  // inside the dead zone
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, {VK_UP}},
      {SDL_CONTROLLER_AXIS_LEFTY, 20000, {VK_DOWN}},
      {SDL_CONTROLLER_AXIS_LEFTY, -4000, {}},
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, {}},  // the right stick steers nothing
  };
  for (const TStickCase& Case : StickCases) {
    SCOPED_TRACE(testing::Message() << "axis " << Case.Axis << " at " << Case.Value);
    Pad.Tilt(Case.Axis, Case.Value);
    EXPECT_EQ(HeldArrows(), Case.Held);
    // Centres the axis again, so the next case starts from rest and not from a leftover tilt.
    Pad.Tilt(Case.Axis, 0);
  }
}

TEST_F(Gamepad, PullingTheControllerReleasesItsKeys) {
  TVirtualPad Pad;
  ASSERT_TRUE(Pad.Attached()) << SDL_GetError();
  Pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  // Without a key held here, finding it up after the pull would prove nothing.
  ASSERT_TRUE(IsDown(VK_RIGHT));
  Pad.Pull();
  EXPECT_FALSE(IsDown(VK_RIGHT));
  // A controller plugged in again works again.
  TVirtualPad Again;
  ASSERT_TRUE(Again.Attached()) << SDL_GetError();
  Again.Press(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  EXPECT_TRUE(IsDown(VK_UP));
}

// The game on an offscreen window for a number of ticks; Hold runs before each tick.
template <class THold>
std::vector<std::array<int32_t, 3>> PlayTicks(int32_t Ticks, THold Hold) {
  // Each call builds a game of its own and clears the globals it filled, so two runs in one test
  // start alike.
  const HWND Window = CreateOffscreenWindow(640, 480);
  TGameMain Game;
  Game.Setup(Window, 640, 480, 16, false);
  for (int32_t Tick = 0; Tick < Ticks; ++Tick) {
    // Input is set before the tick, so a change counts in that same tick.
    Hold(Tick);
    Game.Tick();
  }
  std::vector<std::array<int32_t, 3>> States;
  // Copies plain numbers out while the players still exist; they are reset below.
  for (const auto& Player : Players) States.push_back({Player->X, Player->Y, Player->Direction});
  Game.Finish();
  for (auto& Player : Players) Player.reset();
  TileMap.reset();
  GfxDevice.reset();
  TileTexture = nullptr;
  DestroyOffscreenWindow(Window);
  return States;
}

TEST_F(Gamepad, RightOnTheDPadWalksThePlayerAsTheRightArrowDoes) {
  // Ticks 0 to 39 hold the key and 40 to 59 do not, so the comparison covers stopping as well as
  // walking.
  constexpr int32_t Ticks = 60, HeldTicks = 40;
  const auto ByKeyboard = PlayTicks(Ticks, [](int32_t Tick) {
    SetKeyHeld(VK_RIGHT, Tick < HeldTicks);
  });
  ReleaseAllKeys();
  // Plugged in only after the keyboard run, which therefore plays without this controller.
  TVirtualPad Pad;
  ASSERT_TRUE(Pad.Attached()) << SDL_GetError();
  const auto ByPad = PlayTicks(Ticks, [&Pad](int32_t Tick) {
    Pad.Press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Tick < HeldTicks);
  });
  EXPECT_GT(ByKeyboard[0][0], 320);  // the keyboard run did walk
  // Compares X, Y and direction of every player exactly, with no tolerance.
  EXPECT_EQ(ByPad, ByKeyboard);
}

}  // namespace

// The application, form and timer over SDL: event order, tick pacing and teardown.
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/FrameFit.h"
#include "platform/Win32Api.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/sdl/DisplayTestSupport.h"
#include "tests/sdl/X11CloseRequest.h"

namespace {

using TClock = std::chrono::steady_clock;

// A form like the game's: stored bounds and caption, and a 10 ms timer.
class TTestForm : public TForm {
public:
  TTestForm() : Timer(this) {
    SetBounds(436, 308, 319, 200);
    SetCaption("Form1");
    Timer.Interval = 10;
  }
  TTimer Timer;
};

class SdlFormsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(HasDisplay());
    // A shell that starts the tests in the background has them ignore SIGINT, and SDL leaves
    // an ignored signal alone: the interrupt test needs it as a terminal would deliver it.
    std::signal(SIGINT, SIG_DFL);
    std::string Error;
    ASSERT_TRUE(Application.Initialize(Error)) << Error;
    Application.CreateForm(Form);
    Form->OnDestroy = [this](TObject*) {
      ++Destroys;
      // The game shuts its device down here: the window must still be there.
      WINDOWINFO Info{};
      Info.cbSize = sizeof(WINDOWINFO);
      WindowAliveAtDestroy = GetWindowInfo(Form->Handle(), &Info) != 0;
    };
  }

  TTestForm* Form = nullptr;
  int32_t Destroys = 0;
  bool WindowAliveAtDestroy = false;
};

TEST_F(SdlFormsTest, ShowComesFirstAndSlowTicksAreNotCaughtUp) {
  std::vector<std::string> Events;
  std::vector<TClock::time_point> TickTimes;
  Form->OnShow = [&](TObject* Sender) {
    EXPECT_EQ(Sender, Form);
    Events.push_back("show");
  };
  Form->Timer.OnTimer = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &Form->Timer);
    Events.push_back("tick");
    TickTimes.push_back(TClock::now());
    // The first handler overruns ten intervals; Windows would not queue the missed ticks.
    if (TickTimes.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (TickTimes.size() == 8) Form->Close();
  };
  Application.Run();

  ASSERT_EQ(Events.size(), 9u);
  EXPECT_EQ(Events.front(), "show");
  EXPECT_EQ(Destroys, 1);
  EXPECT_TRUE(WindowAliveAtDestroy);
  // After the slow one the next tick may come at once, but the ten missed ones are not made
  // up: the six after it keep the timer's phase, so the seven span at least five intervals
  // (less a little for reading the clock). A caught-up burst would span almost nothing. Single
  // gaps are not checked: a tick read late is followed by one on time, sooner than an interval.
  EXPECT_GE(TickTimes[7] - TickTimes[1], std::chrono::milliseconds(45));
}

TEST_F(SdlFormsTest, TerminateEndsRunAfterTheHandler) {
  int32_t Ticks = 0;
  Form->Timer.OnTimer = [&](TObject*) {
    ++Ticks;
    if (Ticks == 3) Application.Terminate();
  };
  Application.Run();
  EXPECT_EQ(Ticks, 3);
  EXPECT_EQ(Destroys, 1);
}

TEST_F(SdlFormsTest, CloseFromShowEndsRunBeforeAnyTick) {
  int32_t Ticks = 0;
  Form->OnShow = [&](TObject*) { Form->Close(); };
  Form->Timer.OnTimer = [&](TObject*) { ++Ticks; };
  Application.Run();
  EXPECT_EQ(Ticks, 0);
  EXPECT_EQ(Destroys, 1);
}

// What follows the loop (the program's report of a failed start) hangs on OnEnded.
TEST_F(SdlFormsTest, EndedIsRaisedOnceAfterTheFormsAreDestroyed) {
  std::vector<std::string> Events;
  Form->OnShow = [&](TObject*) { Form->Close(); };
  const TNotifyEvent Destroy = Form->OnDestroy;
  Form->OnDestroy = [&, Destroy](TObject* Sender) {
    Destroy(Sender);
    Events.push_back("destroy");
  };
  Application.OnEnded = [&] { Events.push_back("ended"); };
  Application.Run();
  Application.OnEnded = nullptr;
  EXPECT_EQ(Events, (std::vector<std::string>{"destroy", "ended"}));
}

TEST_F(SdlFormsTest, DisabledTimerDoesNotTickUntilEnabled) {
  TTimer Gate(Form);
  Gate.Interval = 5;
  Form->Timer.Enabled = false;
  int32_t Ticks = 0;
  int32_t GateTicks = 0;
  Form->Timer.OnTimer = [&](TObject*) {
    ++Ticks;
    Form->Close();
  };
  Gate.OnTimer = [&](TObject*) {
    ++GateTicks;
    if (GateTicks == 5) Form->Timer.Enabled = true;
  };
  Application.Run();
  EXPECT_EQ(Ticks, 1);
  EXPECT_GE(GateTicks, 5);
}

TEST_F(SdlFormsTest, SystemQuitRequestTakesTheCloseRoad) {
  // SDL turns an interrupt into the same quit request a desktop's close gives.
  int32_t Ticks = 0;
  Form->Timer.OnTimer = [&](TObject*) {
    ++Ticks;
    if (Ticks == 1) std::raise(SIGINT);
    // Bounded: the request is seen at the next event pump.
    if (Ticks == 500) Form->Close();
  };
  Application.Run();
  EXPECT_LT(Ticks, 500);
  EXPECT_EQ(Destroys, 1);
}

TEST_F(SdlFormsTest, CloseBoxTakesTheSameRoadAsClose) {
  const auto* Window = dynamic_cast<const TSdlWindow*>(Form->Handle());
  ASSERT_NE(Window, nullptr);
  int32_t Ticks = 0;
  Form->Timer.OnTimer = [&](TObject*) {
    ++Ticks;
    if (Ticks == 1) {
      EXPECT_TRUE(SendCloseRequest(Window->NativeWindowId()));
    }
    // Bounded: the message is read at the next event pump.
    if (Ticks == 500) Form->Close();
  };
  Application.Run();
  EXPECT_LT(Ticks, 500);
  EXPECT_EQ(Destroys, 1);
  EXPECT_TRUE(WindowAliveAtDestroy);
}

TEST_F(SdlFormsTest, HandResizedWindowShowsTheFrameFittedOnBlack) {
  ASSERT_TRUE(HasProgram("xdotool"));
  ASSERT_TRUE(HasProgram("import"));
  auto* Window = dynamic_cast<TSdlWindow*>(Form->Handle());
  ASSERT_NE(Window, nullptr);
  Form->SetBounds(8, 8, 640, 480);
  constexpr int32_t Width = 320;
  constexpr int32_t Height = 200;
  constexpr uint32_t Colour = 0x00C08040u;
  const std::vector<uint32_t> Flat(static_cast<size_t>(640) * 480, Colour);
  bool Resized = false;
  int32_t Mismatches = 0;
  int32_t Ticks = 0;
  Form->Timer.OnTimer = [&](TObject*) {
    ++Ticks;
    if (Ticks == 1) {
      std::string Output;
      EXPECT_TRUE(RunCommand("xdotool windowsize " + std::to_string(Window->NativeWindowId()) +
                                 " " + std::to_string(Width) + " " + std::to_string(Height),
                             Output));
    }
    const RECT Client = Window->ClientRect();
    if (!Resized && Client.right - Client.left == Width && Client.bottom - Client.top == Height) {
      Resized = true;
      // A flat frame stays flat whatever the filter: every pixel of the fitted frame shows
      // it, every other pixel is black.
      Window->PresentFrame(Flat.data(), 640, 480, 640);
      std::string Error;
      std::vector<uint32_t> Screen;
      EXPECT_TRUE(ReadWindowPixels(Window->NativeWindowId(), Width, Height, Screen, Error))
          << Error;
      // 320 x 200 cannot hold 640 x 480 once: shrunk to 266 x 200 at (27, 0).
      const TFrameRect Place = FitFrame(Width, Height, 640, 480);
      EXPECT_EQ(Place, (TFrameRect{27, 0, 266, 200}));
      for (size_t Index = 0; Index < Screen.size(); ++Index) {
        const int32_t X = static_cast<int32_t>(Index % Width);
        const int32_t Y = static_cast<int32_t>(Index / Width);
        const bool Inside = X >= Place.Left && X < Place.Left + Place.Width &&
                            Y >= Place.Top && Y < Place.Top + Place.Height;
        Mismatches += Screen[Index] != (Inside ? Colour | 0xFF000000u : 0xFF000000u) ? 1 : 0;
      }
      Form->Close();
    }
    if (Ticks == 500) Form->Close();
  };
  Application.Run();
  EXPECT_TRUE(Resized);
  EXPECT_EQ(Mismatches, 0);
}

TEST_F(SdlFormsTest, HandlerExceptionStillTearsDown) {
  Form->Timer.OnTimer = [](TObject*) { throw std::runtime_error("tick failed"); };
  EXPECT_THROW(Application.Run(), std::runtime_error);
  EXPECT_EQ(Destroys, 1);
}

TEST(SdlApplicationTest, FormWithoutAnOpenDisplayThrowsWithTheReason) {
  QuitSdlVideo();
  try {
    TForm Form;
    ADD_FAILURE() << "a window was made with no display open";
  } catch (const std::runtime_error& Error) {
    EXPECT_NE(std::string(Error.what()).find("cannot create a window"), std::string::npos);
  }
}

TEST(SdlApplicationTest, InitializeWithoutADisplayFailsWithAReason) {
  const char* Saved = std::getenv("DISPLAY");
  const std::string SavedDisplay = Saved != nullptr ? Saved : "";
  const char* SavedWayland = std::getenv("WAYLAND_DISPLAY");
  const std::string SavedWaylandDisplay = SavedWayland != nullptr ? SavedWayland : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::string Error;
  const bool Up = Application.Initialize(Error);
  if (Saved != nullptr) setenv("DISPLAY", SavedDisplay.c_str(), 1);
  if (SavedWayland != nullptr) setenv("WAYLAND_DISPLAY", SavedWaylandDisplay.c_str(), 1);
  if (Up) Application.Run();
  EXPECT_FALSE(Up);
  EXPECT_NE(Error.find("display"), std::string::npos) << Error;
}

}  // namespace

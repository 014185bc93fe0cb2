// The whole game run by the browser's loop on a stand-in clock, against maze-capture's loop
// (one update and one render per tick): after the same updates with the same keys held the
// state is the same, and so is the last picture, drawn in the canvas's byte order.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/UGameMain.h"
#include "platform/PlatformWindow.h"
#include "platform/Window.h"
#include "platform/input/KeyState.h"
#include "soft3d/Surface.h"
#include "platform/web/FrameSteps.h"
#include "platform/web/WebGameSteps.h"
#include "tools/maze-capture/HoldKeys.h"
#include "tools/maze-capture/KeyScript.h"
#include "tools/maze-capture/StateLines.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t Width = 640;
constexpr int32_t Height = 480;
constexpr int64_t StepUs = 10000;

// A window that takes its frames as the canvas does, R, G, B, X in memory, and keeps the last.
class TRgbxWindow final : public TPlatformWindow {
public:
  RECT OuterRect() const override { return FOuter; }
  RECT ClientRect() const override { return FOuter; }
  DWORD Style() const override { return WS_POPUP; }
  bool MoveOuter(int32_t Left, int32_t Top, int32_t W, int32_t H) override {
    FOuter = RECT{Left, Top, Left + W, Top + H};
    return true;
  }
  TFrameOrder FrameOrder() const override { return TFrameOrder::Rgbx; }
  void PresentFrame(const uint32_t* Pixels, int32_t W, int32_t H, int32_t Pitch) override {
    FFrame.resize(static_cast<size_t>(W) * static_cast<size_t>(H));
    for (int32_t Row = 0; Row < H; ++Row)
      for (int32_t Column = 0; Column < W; ++Column)
        FFrame[static_cast<size_t>(Row) * W + Column] = Pixels[Row * Pitch + Column];
    ++Presents;
  }
  // As 0xAARRGGBB, the X byte read as opaque, like every window's read-back.
  bool ReadLastFrame(std::vector<uint32_t>& Pixels, int32_t& W, int32_t& H) const override {
    Pixels.clear();
    for (const uint32_t Pixel : FFrame) Pixels.push_back(SwapRedBlue(Pixel) | 0xFF000000u);
    W = Width;
    H = Height;
    return !FFrame.empty();
  }
  void DisplaySize(int32_t& W, int32_t& H) const override {
    W = 1024;
    H = 768;
  }
  bool SetFullscreen(bool) override { return true; }

  int32_t Presents = 0;

private:
  RECT FOuter{0, 0, Width, Height};
  std::vector<uint32_t> FFrame;
};

struct TRun {
  std::string State;
  std::vector<uint32_t> Frame;
  int32_t Renders = 0;
};

// A stretch of animation frames: Count frames PeriodUs apart, the keys of Script held.
struct TFrameStretch {
  int32_t Count;
  int64_t PeriodUs;
  const char* Keys;  // KEYS of a key script item: "R", "DL", "-"
};

struct TLoopCase {
  std::string Name;
  std::vector<TFrameStretch> Frames;
};

const std::vector<TLoopCase> LoopCases = {
    {"SixtyHertzWalk", {{30, 16667, "R"}, {40, 16667, "D"}, {20, 16667, "-"}, {50, 16667, "UL"}}},
    // Late frames of 35 ms (3 or 4 updates each) and early ones of 4 ms (mostly none).
    {"LateAndEarlyFrames", {{20, 35000, "D"}, {60, 4000, "DR"}, {25, 35000, "L"}, {30, 4000, "U"}}},
    // A stall of a second mid-walk: the cap's updates run with the key held then.
    {"Stall", {{20, 16667, "R"}, {1, 1000000, "D"}, {40, 16667, "D"}, {1, 700000, "L"}, {30, 16667, "L"}}},
};

std::string ItemOf(const std::string& Keys, int64_t Count) {
  return Keys + "*" + std::to_string(Count);
}

class FrameLoopGame : public testing::TestWithParam<TLoopCase> {
protected:
  void SetUp() override {
    FOldDir = fs::current_path();
    fs::current_path(MAZE_ASSETS_DIR);
  }
  void TearDown() override {
    ReleaseAllKeys();
    fs::current_path(FOldDir);
  }

  // The browser's way: the frames' keys held, every due update, one render a frame, into a
  // window that takes the canvas's byte order. Writes the keys each update saw as a script.
  TRun RunFrames(const TLoopCase& Case, std::string& Script) {
    TRgbxWindow Window;
    TGameMain Game;
    Game.Setup(&Window, Width, Height, 16, false);
    TFrameSteps Steps(StepUs, MaxUpdatesPerFrame);
    TRun Run;
    int64_t Now = 0;
    std::string LastKeys;
    int64_t LastCount = 0;
    const auto Never = [] { return false; };
    for (const TFrameStretch& Stretch : Case.Frames) {
      const TKeyScript Held = TKeyScript::Parse(ItemOf(Stretch.Keys, 1));
      for (int32_t Frame = 0; Frame < Stretch.Count; ++Frame) {
        Now += Stretch.PeriodUs;
        HoldKeys(Held.KeysAt(0));
        const int32_t Updates = Steps.RunFrame(Now, [&Game] { Game.Update(); },
                                               [&Game, &Run] { Game.Render(); ++Run.Renders; },
                                               Never);
        if (Updates == 0) continue;
        if (LastKeys == Stretch.Keys) {
          LastCount += Updates;
        } else {
          if (LastCount > 0) Script += (Script.empty() ? "" : ",") + ItemOf(LastKeys, LastCount);
          LastKeys = Stretch.Keys;
          LastCount = Updates;
        }
      }
    }
    if (LastCount > 0) Script += (Script.empty() ? "" : ",") + ItemOf(LastKeys, LastCount);
    Run.State = ActorStateLines();
    int32_t W = 0, H = 0;
    EXPECT_TRUE(Window.ReadLastFrame(Run.Frame, W, H));
    // Set-up shows the window black once; then one picture for each render.
    EXPECT_EQ(Window.Presents, Run.Renders + 1);
    Game.Finish();
    return Run;
  }

  // maze-capture's way: one update and one render each tick, on an offscreen window.
  static TRun RunTicks(const TKeyScript& Keys) {
    const HWND Window = CreateOffscreenWindow(Width, Height);
    TGameMain Game;
    Game.Setup(Window, Width, Height, 16, false);
    TRun Run;
    for (int64_t Tick = 0; Tick < Keys.Length(); ++Tick) {
      HoldKeys(Keys.KeysAt(Tick));
      Game.Tick();
      ++Run.Renders;
    }
    Run.State = ActorStateLines();
    int32_t W = 0, H = 0;
    EXPECT_TRUE(ReadPresentedFrame(Window, Run.Frame, W, H));
    Game.Finish();
    DestroyOffscreenWindow(Window);
    return Run;
  }

private:
  fs::path FOldDir;
};

TEST_P(FrameLoopGame, EndsAsMazeCaptureAfterTheSameUpdates) {
  std::string Script;
  const TRun Frames = RunFrames(GetParam(), Script);
  const TKeyScript Keys = TKeyScript::Parse(Script);
  SCOPED_TRACE("as maze-capture --ticks " + std::to_string(Keys.Length()) + " --keys " + Script);
  const TRun Ticks = RunTicks(Keys);
  EXPECT_EQ(Frames.State, Ticks.State);
  // Fewer pictures than updates were drawn, and the last one is the same to the bit.
  EXPECT_LT(Frames.Renders, Ticks.Renders);
  ASSERT_EQ(Frames.Frame.size(), Ticks.Frame.size());
  size_t Differing = 0;
  for (size_t Index = 0; Index < Frames.Frame.size(); ++Index)
    Differing += Frames.Frame[Index] != Ticks.Frame[Index] ? 1 : 0;
  EXPECT_EQ(Differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameLoopGame, testing::ValuesIn(LoopCases),
                         [](const testing::TestParamInfo<TLoopCase>& Info) {
                           return Info.param.Name;
                         });

}  // namespace

// Whole game frames through the software device: the fast paths against the general path
// over a long scripted walk, and the README's screenshot reproduced from its recipe.
#include "game/UGameMain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/input/KeyState.h"
#include "platform/Window.h"
#include "soft3d/RenderPath.h"
#include "tools/maze-capture/HoldKeys.h"
#include "tools/maze-capture/KeyScript.h"
#include "util/image/PngWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t Width = 640;
constexpr int32_t Height = 480;

std::vector<uint8_t> ReadBytes(const fs::path& Path) {
  std::ifstream File(Path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(File), {});
}

// The game as the program runs it, in assets/ so that ./tiles.bmp is the real tile sheet,
// on an offscreen window.
class WholeGameFrame : public testing::Test {
protected:
  void SetUp() override {
    FOldDir = fs::current_path();
    fs::current_path(MAZE_ASSETS_DIR);
    Window = CreateOffscreenWindow(Width, Height);
    Game.Setup(Window, Width, Height, 16, false);
  }
  void TearDown() override {
    ReleaseAllKeys();
    SetSoftRenderPath(TRenderPath::Fastest);
    Game.Finish();
    DestroyOffscreenWindow(Window);
    fs::current_path(FOldDir);
  }

  std::vector<uint32_t> RenderWith(TRenderPath Path) {
    SetSoftRenderPath(Path);
    Game.Render();
    std::vector<uint32_t> Pixels;
    int32_t FrameWidth = 0;
    int32_t FrameHeight = 0;
    EXPECT_TRUE(ReadPresentedFrame(Window, Pixels, FrameWidth, FrameHeight));
    return Pixels;
  }

  HWND Window = nullptr;
  TGameMain Game;

private:
  fs::path FOldDir;
};

// Every tick's frame drawn twice, once with the fast paths and once through the general
// per-pixel pipeline alone, must match to the bit. The walk goes down and along the
// corridors in all eight directions, into walls and around corners, so that floors, walls,
// shadows from every side and the wanderers at every brightness all come up.
TEST_F(WholeGameFrame, FastPathsDrawEveryFrameOfALongWalkExactlyAsTheGeneralPath) {
  const TKeyScript Walk = TKeyScript::Parse(
      "D*15,R*3,L*45,-*20,D*60,R*80,U*40,DR*50,L*120,UL*40,U*90,R*60,DL*45,-*30,"
      "D*120,LD*30,R*150,UR*60,U*100,L*70,DR*80,-*40,L*90,U*60,R*120,D*200,UL*90,"
      "R*40,UR*40,L*12");
  ASSERT_GE(Walk.Length(), 2000);
  int64_t Mismatches = 0;
  for (int64_t Tick = 0; Tick < Walk.Length(); ++Tick) {
    HoldKeys(Walk.KeysAt(Tick));
    Game.Update();
    const std::vector<uint32_t> Fast = RenderWith(TRenderPath::Fastest);
    const std::vector<uint32_t> General = RenderWith(TRenderPath::GeneralOnly);
    ASSERT_EQ(Fast.size(), General.size());
    if (Fast == General) continue;
    // Name the first differing pixel of the first few bad ticks, then stop.
    size_t Index = 0;
    while (Fast[Index] == General[Index]) ++Index;
    ADD_FAILURE() << "tick " << Tick << ": pixel (" << Index % Width << ", " << Index / Width
                  << ") fast 0x" << std::hex << Fast[Index] << ", general 0x" << General[Index];
    if (++Mismatches == 5) return;
  }
}

// The README's screenshot: `maze-capture --ticks 160 --keys 'D*15,R*3,L*45,-*97'` in
// assets/. The file was written by our own PNG writer, so equal pixels give equal bytes.
TEST_F(WholeGameFrame, ScreenshotRecipeReproducesTheReadmeScreenshot) {
  const TKeyScript Keys = TKeyScript::Parse("D*15,R*3,L*45,-*97");
  for (int64_t Tick = 0; Tick < 160; ++Tick) {
    HoldKeys(Keys.KeysAt(Tick));
    Game.Tick();
  }
  std::vector<uint32_t> Pixels;
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  ASSERT_TRUE(ReadPresentedFrame(Window, Pixels, FrameWidth, FrameHeight));
  const fs::path Produced = fs::temp_directory_path() / "maze-screenshot-recipe.png";
  WritePngFile(Produced.string(), Pixels, FrameWidth, FrameHeight);
  const std::vector<uint8_t> Expected = ReadBytes(fs::path(MAZE_SOURCE_DIR) / "docs/screenshot.png");
  ASSERT_FALSE(Expected.empty()) << "docs/screenshot.png cannot be read";
  EXPECT_TRUE(ReadBytes(Produced) == Expected)
      << "the frame differs from docs/screenshot.png; it was written to " << Produced;
}

}  // namespace

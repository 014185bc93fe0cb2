// Runs the game headless for a number of ticks with scripted arrow keys and writes the last
// presented frame as a PNG.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "game/UGameMain.h"
#include "game/USetupError.h"
#include "platform/GameFrame.h"
#include "platform/input/KeyState.h"
#include "platform/Win32Api.h"
#include "platform/Window.h"
#include "tools/maze-capture/CaptureArgs.h"
#include "game/UUsageError.h"
#include "tools/maze-capture/HoldKeys.h"
#include "tools/maze-capture/StateLines.h"
#include "util/image/ImageError.h"
#include "util/image/PngWriter.h"

namespace {

// Parses the command line, then plays the game in an offscreen window, setting the scripted arrow
// keys before each tick. After the last tick the frame is read back from the window and the game
// is finished; only then is the PNG written and the optional state printed. The exit code is 0 on
// success, 1 when the run fails and 2 for a bad command line.
constexpr int32_t WindowWidth = GameFrameWidth;
constexpr int32_t WindowHeight = GameFrameHeight;

// The window is released whichever way the run ends.
class TOffscreenWindow {
public:
  TOffscreenWindow() : FHandle(CreateOffscreenWindow(WindowWidth, WindowHeight)) {}
  ~TOffscreenWindow() { DestroyOffscreenWindow(FHandle); }
  // A copy would hold the same handle and destroy it a second time.
  TOffscreenWindow(const TOffscreenWindow&) = delete;
  TOffscreenWindow& operator=(const TOffscreenWindow&) = delete;
  HWND Handle() const { return FHandle; }

private:
  HWND FHandle;
};

int Run(const TCaptureArgs& Args) {
  // Declared before Game, so it is destroyed after it, and the handle passed to Setup outlives the
  // game.
  TOffscreenWindow Window;
  TGameMain Game;
  Game.Level = Args.Level;
  Game.Setup(Window.Handle(), WindowWidth, WindowHeight, 16, false);
  for (int32_t Tick = 0; Tick < Args.Ticks; ++Tick) {
    // Tick counts from 0 as the script does; once the script has run out, the remaining ticks hold
    // no keys.
    HoldKeys(Args.Keys.KeysAt(Tick));
    Game.Tick();
  }
  ReleaseAllKeys();

  std::vector<uint32_t> Pixels;
  int32_t Width = 0, Height = 0;
  if (!ReadPresentedFrame(Window.Handle(), Pixels, Width, Height)) {
    Game.Finish();
    std::cerr << "maze-capture: no frame was presented\n";
    return 1;
  }
  Game.Finish();
  WritePngFile(Args.OutFile, Pixels, Width, Height);

  if (Args.PrintState) std::cout << ActorStateLines();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TCaptureArgs Args;
  try {
    const std::vector<std::string> Words(argv + (argc > 0 ? 1 : 0), argv + argc);
    Args = ParseCaptureArgs(Words);
  } catch (const TUsageError& Error) {
    std::cerr << "maze-capture: " << Error.what() << '\n' << CaptureUsage() << '\n';
    return 2;
  }
  try {
    return Run(Args);
  } catch (const TSetupError& Error) {
    std::cerr << "maze-capture: " << Error.what() << '\n';
  } catch (const TImageError& Error) {
    std::cerr << "maze-capture: " << Error.what() << '\n';
  }
  // Reached only after a handler above has printed its message.
  return 1;
}

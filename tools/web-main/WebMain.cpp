// The program entry in the browser. index.html?ticks=N&keys=SCRIPT is the page's test mode,
// the counterpart of maze-capture: N ticks with the scripted keys, the last frame left on
// the canvas and the actors' state in <pre id="state">. Without ticks it is the game.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "game/UGameMain.h"
#include "game/USetupError.h"
#include "platform/KeyState.h"
#include "platform/web/WebCanvasWindow.h"
#include "platform/web/WebPage.h"
#include "tools/maze-capture/CaptureArgs.h"
#include "tools/maze-capture/HoldKeys.h"
#include "tools/maze-capture/KeyScript.h"
#include "tools/maze-capture/StateLines.h"
#include "game/UUsageError.h"
#include "util/image/ImageError.h"

namespace {

constexpr int32_t WindowWidth = 640;
constexpr int32_t WindowHeight = 480;

// The same words as maze-capture's command line, so that both check a run alike.
TCaptureArgs ArgsFromQuery(const std::string& Ticks) {
  std::vector<std::string> Words{"--ticks", Ticks, "--out", "canvas"};
  if (const std::optional<std::string> Keys = PageQueryValue("keys")) {
    Words.push_back("--keys");
    Words.push_back(*Keys);
  }
  return ParseCaptureArgs(Words);
}

void RunTestMode(const std::string& Ticks) {
  try {
    const TCaptureArgs Args = ArgsFromQuery(Ticks);
    // The game draws straight onto the page's canvas; it lives as long as the page.
    static TWebCanvasWindow Window;
    TGameMain Game;
    Game.Setup(&Window, WindowWidth, WindowHeight, 16, false);
    const double Start = emscripten_get_now();
    for (int32_t Tick = 0; Tick < Args.Ticks; ++Tick) {
      HoldKeys(Args.Keys.KeysAt(Tick));
      Game.Tick();
    }
    const double Elapsed = emscripten_get_now() - Start;
    ReleaseAllKeys();
    Game.Finish();
    ShowPageState(ActorStateLines());
    MarkPageDone(Args.Ticks > 0 ? Elapsed / Args.Ticks : 0.0);
    return;
  } catch (const TUsageError& Error) {
    std::cerr << "maze: " << Error.what() << '\n';
  } catch (const TSetupError& Error) {
    std::cerr << "maze: " << Error.what() << '\n';
  } catch (const TImageError& Error) {
    std::cerr << "maze: " << Error.what() << '\n';
  }
  MarkPageDone(0.0);
}

std::string StateText;

}  // namespace

// For the page's tests while the game runs: the actors' state lines and the ticks so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* MazeStateText() {
  StateText = GameMain ? ActorStateLines() : std::string();
  return StateText.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int32_t MazeTickCount() { return GameMain ? GameMain->TickCount : -1; }

int main() {
  if (const std::optional<std::string> Ticks = PageQueryValue("ticks")) {
    RunTestMode(*Ticks);
    return 0;
  }
  return RunProgram();
}

// The program entry in the browser. index.html?ticks=N&keys=SCRIPT&level=L is the page's test
// mode, the counterpart of maze-capture: N ticks with the scripted keys, the last frame left on
// the canvas and the actors' state in <pre id="state">. Without ticks it is the game, on the
// layout that ?level=L names (1 by default), as `maze --level L` plays it.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Unit1.h"
#include "game/UGameMain.h"
#include "game/UGameOptions.h"
#include "game/USetupError.h"
#include "platform/FrameFit.h"
#include "platform/GameFrame.h"
#include "platform/input/KeyState.h"
#include "platform/web/WebCanvasWindow.h"
#include "platform/web/WebGameSteps.h"
#include "platform/web/WebPad.h"
#include "platform/web/WebPage.h"
#include "tools/maze-capture/CaptureArgs.h"
#include "tools/maze-capture/HoldKeys.h"
#include "tools/maze-capture/KeyScript.h"
#include "tools/maze-capture/StateLines.h"
#include "game/UUsageError.h"
#include "util/image/ImageError.h"

namespace {

constexpr int32_t WindowWidth = GameFrameWidth;
constexpr int32_t WindowHeight = GameFrameHeight;

// The game's fixed step, the interval of the main form's timer (app/Unit1.cpp), which the
// browser runs on the display's clock instead.
constexpr uint32_t UpdateIntervalMs = 10;

// The page's counterpart of the game's command line, shown under its error.
std::string WebUsage() { return "usage: index.html?level=" + LevelChoices(LastLevel(), "|"); }

// The query's words in the command lines' own form: ?NAME=VALUE becomes --NAME VALUE.
void AddQueryOption(std::vector<std::string>& Words, const std::string& Name) {
  if (const std::optional<std::string> Value = PageQueryValue(Name)) {
    Words.push_back("--" + Name);
    Words.push_back(*Value);
  }
}

// The same words as maze-capture's command line, so that both check a run alike.
TCaptureArgs ArgsFromQuery(const std::string& Ticks) {
  std::vector<std::string> Words{"--ticks", Ticks, "--out", "canvas"};
  AddQueryOption(Words, "keys");
  AddQueryOption(Words, "level");
  return ParseCaptureArgs(Words);
}

void RunTestMode(const std::string& Ticks) {
  try {
    const TCaptureArgs Args = ArgsFromQuery(Ticks);
    // The game draws straight onto the page's canvas; it lives as long as the page.
    static TWebCanvasWindow Window;
    TGameMain Game;
    Game.Level = Args.Level;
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
    std::cerr << "maze: " << Error.what() << '\n' << CaptureUsage() << '\n';
  } catch (const TSetupError& Error) {
    std::cerr << "maze: " << Error.what() << '\n';
  } catch (const TImageError& Error) {
    std::cerr << "maze: " << Error.what() << '\n';
  }
  MarkPageDone(0.0);
}

}  // namespace

// The page's touch pad (platform/web/WebPad.h).
extern "C" EMSCRIPTEN_KEEPALIVE void MazePadKey(const char* Code, int32_t Down, int32_t Released) {
  if (Code != nullptr) PressPadKey(Code, Down != 0, Released != 0);
}

// Where the page puts the canvas in ROOM (CSS pixels): the rule of every platform's window.
// Returns the left, top, width and height, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* MazeFitFrame(int32_t RoomWidth, int32_t RoomHeight) {
  static int32_t Place[4];
  const TFrameRect Rect = FitFrame(RoomWidth, RoomHeight, WindowWidth, WindowHeight);
  Place[0] = Rect.Left;
  Place[1] = Rect.Top;
  Place[2] = Rect.Width;
  Place[3] = Rect.Height;
  return Place;
}

int main() {
  if (const std::optional<std::string> Ticks = PageQueryValue("ticks")) {
    RunTestMode(*Ticks);
    return 0;
  }
  try {
    std::vector<std::string> Words;
    AddQueryOption(Words, "level");
    GameOptions = ParseGameArgs(Words);
  } catch (const TUsageError& Error) {
    std::cerr << "maze: " << Error.what() << '\n' << WebUsage() << '\n';
    TellPageRunEnded();
    return 2;
  }
  // Every due update, then one render a frame: the picture is a view of the state, so the
  // frames the display would never show are not drawn.
  SetWebGameSteps(TWebGameSteps{UpdateIntervalMs,
                                [] {
                                  if (GameMain) GameMain->Update();
                                },
                                [] {
                                  if (GameMain) GameMain->Render();
                                }});
  return RunProgram();
}

// What the page's checks read of a running game: the actors' state lines and the ticks so far.
// They stay in the shipped program on purpose: the browser checks play the very build that is
// released (the web zip), not a test build beside it, and these only read state when called.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "app/Unit1.h"
#include "game/UGameMain.h"
#include "tools/maze-capture/StateLines.h"

namespace {
// Kept between calls, as the page reads the text after the call returns.
std::string StateText;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* MazeStateText() {
  StateText = GameMain ? ActorStateLines() : std::string();
  return StateText.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int32_t MazeTickCount() {
  return GameMain ? GameMain->TickCount : -1;
}

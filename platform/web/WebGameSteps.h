// How the browser runs a game: on the display's clock rather than on its form's timer. Each
// animation frame runs every update that has come due since the last (one each IntervalMs
// of the page's time, at most MaxUpdatesPerFrame in one frame), then renders once; a hidden
// page runs nothing and, shown again, catches nothing up (platform/web/FrameSteps.h).
#pragma once

#include <cstdint>
#include <functional>

constexpr int32_t MaxUpdatesPerFrame = 10;

struct TWebGameSteps {
  uint32_t IntervalMs = 0;
  std::function<void()> Update;
  std::function<void()> Render;
};

// Set before Application.Run. Without it, the forms' timers run on the animation frames
// instead, at most one tick each per frame.
void SetWebGameSteps(TWebGameSteps Steps);

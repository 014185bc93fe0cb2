// The browser's game loop on the display's clock: which of the game's fixed 10 ms updates
// an animation frame runs. Needs no browser, so that the rule is tested under node.
#pragma once

#include <cstdint>
#include <functional>

class TFrameSteps {
public:
  // StepUs: the game's update interval; MaxPerFrame: the most updates one frame runs, so
  // that a stalled page does not fast-forward the game.
  TFrameSteps(int64_t StepUs, int32_t MaxPerFrame);

  // The number of updates due at an animation frame shown at NowUs (microseconds on the
  // display's clock): every step whose time has come since the last frame, at most
  // MaxPerFrame; steps beyond that are dropped, the phase kept. The first frame, and the
  // first after Restart, starts the clock with one step at once (so the first picture comes
  // with the first frame), the next one interval later.
  int32_t TakeDue(int64_t NowUs);
  // The next frame starts the clock afresh: a page that was hidden catches nothing up.
  void Restart() { FStarted = false; }

  // One animation frame: the due updates in order, then one Render if any ran (a frame
  // with no update would show the same picture again). Stops before the next step once
  // ShouldStop answers true, and renders nothing then. Returns the updates run.
  int32_t RunFrame(int64_t NowUs, const std::function<void()>& Update,
                   const std::function<void()>& Render, const std::function<bool()>& ShouldStop);

private:
  int64_t FStepUs;
  int32_t FMaxPerFrame;
  bool FStarted = false;
  int64_t FDueUs = 0;  // when the next step is due
};

// The rule of the browser's loop: fixed steps on the display's clock, a bounded catch-up.
#include "platform/web/FrameSteps.h"

#include <cassert>

TFrameSteps::TFrameSteps(int64_t StepUs, int32_t MaxPerFrame)
    : FStepUs(StepUs), FMaxPerFrame(MaxPerFrame) {
  assert(StepUs > 0 && MaxPerFrame > 0);
}

int32_t TFrameSteps::TakeDue(int64_t NowUs) {
  if (!FStarted) {
    FStarted = true;
    FDueUs = NowUs + FStepUs;
    return 1;
  }
  // An early frame, or a clock that stood still: nothing yet.
  if (NowUs < FDueUs) return 0;
  // Unsigned: a clock that leapt ahead by any amount must not overflow the count.
  const uint64_t Passed = static_cast<uint64_t>(NowUs) - static_cast<uint64_t>(FDueUs);
  const uint64_t Due = Passed / static_cast<uint64_t>(FStepUs) + 1;
  if (Due <= static_cast<uint64_t>(FMaxPerFrame)) {
    FDueUs += static_cast<int64_t>(Due) * FStepUs;
    return static_cast<int32_t>(Due);
  }
  // Too far behind (a stall): the steps past the cap are dropped, and the next is due on
  // the old phase, after this frame.
  FDueUs = NowUs + (FStepUs - static_cast<int64_t>(Passed % static_cast<uint64_t>(FStepUs)));
  return FMaxPerFrame;
}

int32_t TFrameSteps::RunFrame(int64_t NowUs, const std::function<void()>& Update,
                              const std::function<void()>& Render,
                              const std::function<bool()>& ShouldStop) {
  const int32_t Due = TakeDue(NowUs);
  int32_t Run = 0;
  for (; Run < Due; ++Run) {
    if (ShouldStop()) return Run;
    Update();
  }
  if (Run > 0 && !ShouldStop()) Render();
  return Run;
}

// The browser's loop rule: which 10 ms updates each animation frame runs, on a stand-in clock.
#include "platform/web/FrameSteps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int64_t StepUs = 10000;
constexpr int32_t Cap = 10;

struct TFrameCase {
  std::string Name;
  std::vector<int64_t> FramesUs;  // the animation frames' times
  std::vector<int32_t> Updates;   // the updates each runs
};

const std::vector<TFrameCase> FrameCases = {
    // 100 updates a second on 60 frames: 1 or 2 a frame, never 0 or 3; the first frame runs
    // the first update at once, so 11 have run by 100 ms.
    {"SixtyHertz", {0, 16667, 33333, 50000, 66667, 83333, 100000}, {1, 1, 2, 2, 1, 2, 2}},
    {"HundredTwentyHertz", {0, 8333, 16667, 25000, 33333, 41667, 50000}, {1, 0, 1, 1, 1, 1, 1}},
    // Frames that come late run every update that came due meanwhile, in order.
    {"LateFrames", {0, 35000, 70000, 105000, 105001}, {1, 3, 4, 3, 0}},
    // Frames sooner than the step run nothing until one is due; a repeated time runs nothing.
    {"EarlyFrames", {0, 4000, 8000, 12000, 16000, 16000, 20000}, {1, 0, 0, 1, 0, 0, 1}},
    // A half-second stall runs the cap, drops the rest and keeps the phase: the next
    // updates are due at 520 and 530 ms.
    {"Stall", {0, 16000, 516000, 532000, 540000}, {1, 1, Cap, 2, 1}},
    // A step that falls exactly on a frame is run by that frame.
    {"DueExactlyAtAFrame", {0, 10000, 20000, 30000}, {1, 1, 1, 1}},
    // The first frame's time is any value of the display's clock.
    {"ClockStartsLate", {5000000000, 5000016667, 5000033333}, {1, 1, 2}},
    // A clock that leaps by more than any count could hold runs the cap, and goes on.
    {"HugeLeap", {0, INT64_MAX / 2, INT64_MAX / 2 + StepUs}, {1, Cap, 1}},
};

class FrameStepsRule : public testing::TestWithParam<TFrameCase> {};

TEST_P(FrameStepsRule, RunsTheUpdatesThatCameDue) {
  const TFrameCase& Case = GetParam();
  ASSERT_EQ(Case.FramesUs.size(), Case.Updates.size());
  TFrameSteps Steps(StepUs, Cap);
  for (size_t Frame = 0; Frame < Case.FramesUs.size(); ++Frame) {
    SCOPED_TRACE("frame at " + std::to_string(Case.FramesUs[Frame]) + " us");
    EXPECT_EQ(Steps.TakeDue(Case.FramesUs[Frame]), Case.Updates[Frame]);
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameStepsRule, testing::ValuesIn(FrameCases),
                         [](const testing::TestParamInfo<TFrameCase>& Info) {
                           return Info.param.Name;
                         });

// A page shown again after being hidden starts the clock afresh: nothing of the time away is
// caught up; the first frame back runs one step, the next comes one interval later.
TEST(FrameSteps, RestartCatchesNothingUp) {
  TFrameSteps Steps(StepUs, Cap);
  EXPECT_EQ(Steps.TakeDue(0), 1);
  EXPECT_EQ(Steps.TakeDue(16667), 1);
  Steps.Restart();
  EXPECT_EQ(Steps.TakeDue(60000000), 1);
  EXPECT_EQ(Steps.TakeDue(60009999), 0);
  EXPECT_EQ(Steps.TakeDue(60010000), 1);
  EXPECT_EQ(Steps.TakeDue(60030000), 2);
}

// What one frame does, in order: each due update, then one render; a frame with nothing due
// renders nothing; a run that stops mid-frame runs no further update and renders nothing.
TEST(FrameSteps, RunFrameUpdatesInOrderThenRendersOnce) {
  TFrameSteps Steps(StepUs, Cap);
  std::string Calls;
  const auto Update = [&Calls] { Calls += 'U'; };
  const auto Render = [&Calls] { Calls += 'R'; };
  const auto Never = [] { return false; };
  EXPECT_EQ(Steps.RunFrame(0, Update, Render, Never), 1);
  EXPECT_EQ(Calls, "UR");
  EXPECT_EQ(Steps.RunFrame(35000, Update, Render, Never), 3);
  EXPECT_EQ(Calls, "URUUUR");
  EXPECT_EQ(Steps.RunFrame(36000, Update, Render, Never), 0);
  EXPECT_EQ(Calls, "URUUUR");

  Calls.clear();
  const auto StopAfterTwo = [&Calls] { return Calls.size() >= 2; };
  EXPECT_EQ(Steps.RunFrame(80000, Update, Render, StopAfterTwo), 2);
  EXPECT_EQ(Calls, "UU");
}

}  // namespace

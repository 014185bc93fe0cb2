/*
 * Checks the arithmetic of NextDueTime, then a real TTimer driven by TimeToNextTick and
 * RunDueTimers. The time is a number that each test passes in, so nothing waits for a clock. The
 * first TimeToNextTick after a timer is enabled also starts its interval, which is why the tests
 * call it before their first turn.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/web/WebTimers.h"

namespace {

struct TDueCase {
  const char* Name;
  uint64_t Due;
  uint32_t Interval;
  uint64_t Now;
  uint64_t Next;
};

class NextDue : public testing::TestWithParam<TDueCase> {};

// The result is the first Due + k * Interval, with k at least 1, that lies after Now: for 100, 10
// and 135 that is 140. A Now exactly on a tick moves to the following one, 110 to 120, and an
// interval of 0 counts as 1.
TEST_P(NextDue, KeepsThePhaseAndDropsMissedTicks) {
  const TDueCase& Case = GetParam();
  EXPECT_EQ(NextDueTime(Case.Due, Case.Interval, Case.Now), Case.Next);
}

INSTANTIATE_TEST_SUITE_P(
    Times, NextDue,
    testing::Values(TDueCase{"OnTime", 100, 10, 100, 110},
                    TDueCase{"LateWithinTheInterval", 100, 10, 107, 110},
                    TDueCase{"LateByExactlyOneInterval", 100, 10, 110, 120},
                    TDueCase{"ThreeTicksMissed", 100, 10, 135, 140},
                    TDueCase{"Early", 100, 10, 95, 110},
                    TDueCase{"ZeroIntervalStillAdvances", 100, 0, 100, 101},
                    TDueCase{"FarLate", 0, 10, 1000000007, 1000000010}),
    [](const testing::TestParamInfo<TDueCase>& Info) { return std::string(Info.param.Name); });

// A timer whose handler records the clock at each tick; the test moves the clock.
class TimerRun : public testing::Test {
protected:
  TimerRun() : Timer(nullptr) {
    Timer.Interval = 10;
    Timer.OnTimer = [this](TObject*) { Ticks.push_back(Now); };
  }
  void Turn(uint64_t At) {
    // Set before the timers run, because the handler records Now.
    Now = At;
    RunDueTimers(Now, [] { return false; });
  }

  TTimer Timer;
  uint64_t Now = 0;
  std::vector<uint64_t> Ticks;
};

TEST_F(TimerRun, FirstTickComesOneIntervalAfterTheTimerStarts) {
  ASSERT_EQ(TimeToNextTick(1000), 10u);
  Turn(1009);
  EXPECT_TRUE(Ticks.empty());
  EXPECT_EQ(TimeToNextTick(1009), 1u);
  Turn(1010);
  EXPECT_EQ(Ticks, std::vector<uint64_t>{1010});
  EXPECT_EQ(TimeToNextTick(1010), 10u);
}

TEST_F(TimerRun, ALateTurnRunsOneTickAndKeepsThePhase) {
  // Called for its effect: it starts the timer at 0, so the first tick is due at 10.
  TimeToNextTick(0);
  Turn(10);
  Turn(47);  // the ticks due at 20, 30 and 40 were missed: one runs, none is queued
  EXPECT_EQ(Ticks, (std::vector<uint64_t>{10, 47}));
  EXPECT_EQ(TimeToNextTick(47), 3u);
  Turn(49);
  Turn(50);
  EXPECT_EQ(Ticks, (std::vector<uint64_t>{10, 47, 50}));
}

TEST_F(TimerRun, ADisabledTimerDoesNotTickAndRestartsFromWhenEnabled) {
  TimeToNextTick(0);
  Timer.Enabled = false;
  EXPECT_FALSE(TimeToNextTick(5).has_value());
  Turn(30);
  EXPECT_TRUE(Ticks.empty());
  Timer.Enabled = true;
  // The interval counts from 33, giving 43; the old phase would have given 40.
  EXPECT_EQ(TimeToNextTick(33), 10u);
  Turn(43);
  EXPECT_EQ(Ticks, std::vector<uint64_t>{43});
}

TEST_F(TimerRun, StopsWhenAskedBeforeTheTick) {
  TimeToNextTick(0);
  // The tick is due at 10, so only the callback's true keeps the handler from running.
  RunDueTimers(10, [] { return true; });
  EXPECT_TRUE(Ticks.empty());
}

}  // namespace

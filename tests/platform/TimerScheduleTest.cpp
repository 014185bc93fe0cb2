// The timer schedule against a clock the test moves by hand.
#include "platform/TimerSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class TimerScheduleTest : public ::testing::Test {
protected:
  // Advances the clock to each time in turn and collects the times a tick was taken.
  std::vector<uint64_t> TicksAt(const std::vector<uint64_t>& Times) {
    std::vector<uint64_t> Taken;
    for (const uint64_t Time : Times) {
      Now = Time;
      Schedule.Sync(true, 10);
      if (Schedule.TakeDue()) Taken.push_back(Time);
    }
    return Taken;
  }

  uint64_t Now = 1'000'000;
  TTimerSchedule Schedule{[this] { return Now; }};
};

TEST_F(TimerScheduleTest, FirstTickComesOneIntervalAfterEnabling) {
  EXPECT_EQ(Schedule.TimeToDue(), std::nullopt);
  Schedule.Sync(true, 10);
  EXPECT_EQ(Schedule.TimeToDue(), 10'000u);
  Now += 9'999;
  EXPECT_FALSE(Schedule.TakeDue());
  EXPECT_EQ(Schedule.TimeToDue(), 1u);
  Now += 1;
  EXPECT_EQ(Schedule.TimeToDue(), 0u);
  EXPECT_TRUE(Schedule.TakeDue());
  EXPECT_FALSE(Schedule.TakeDue()) << "one due time gives one tick";
  EXPECT_EQ(Schedule.TimeToDue(), 10'000u);
}

TEST_F(TimerScheduleTest, OnTimeTicksKeepTheirPeriod) {
  Schedule.Sync(true, 10);
  EXPECT_EQ(TicksAt({1'010'000, 1'020'000, 1'030'000}),
            (std::vector<uint64_t>{1'010'000, 1'020'000, 1'030'000}));
}

TEST_F(TimerScheduleTest, LateTickDoesNotDelayTheNextOne) {
  Schedule.Sync(true, 10);
  // Taken 7.5 ms late: the next is still due at 1'020'000, 2.5 ms later.
  EXPECT_EQ(TicksAt({1'017'500}), (std::vector<uint64_t>{1'017'500}));
  EXPECT_EQ(Schedule.TimeToDue(), 2'500u);
  EXPECT_EQ(TicksAt({1'019'999, 1'020'000, 1'030'001}),
            (std::vector<uint64_t>{1'020'000, 1'030'001}));
  EXPECT_EQ(Schedule.TimeToDue(), 9'999u);
}

TEST_F(TimerScheduleTest, TicksMissedEntirelyAreDroppedNotCaughtUp) {
  Schedule.Sync(true, 10);
  // Due at 1'010'000; the loop comes back only 34 ms later: one tick, and the three due
  // times passed in between are gone. The next keeps the phase: 1'050'000.
  EXPECT_EQ(TicksAt({1'044'000, 1'044'001, 1'049'999}), (std::vector<uint64_t>{1'044'000}));
  EXPECT_EQ(Schedule.TimeToDue(), 1u);
  EXPECT_EQ(TicksAt({1'050'000}), (std::vector<uint64_t>{1'050'000}));
}

TEST_F(TimerScheduleTest, SlowHandlerLeavesAtMostOnePendingTick) {
  Schedule.Sync(true, 10);
  Now = 1'010'000;
  ASSERT_TRUE(Schedule.TakeDue());
  // The handler runs for 25 ms: the tick due during it is pending, the one before it is not.
  Now = 1'035'000;
  EXPECT_TRUE(Schedule.TakeDue());
  EXPECT_FALSE(Schedule.TakeDue());
  EXPECT_EQ(Schedule.TimeToDue(), 5'000u);
}

TEST_F(TimerScheduleTest, ChangedIntervalStartsCountingFromNow) {
  Schedule.Sync(true, 10);
  Now = 1'004'000;
  Schedule.Sync(true, 10);
  EXPECT_EQ(Schedule.TimeToDue(), 6'000u) << "the same interval keeps the phase";
  Schedule.Sync(true, 25);
  EXPECT_EQ(Schedule.TimeToDue(), 25'000u);
  Now = 1'029'000;
  EXPECT_TRUE(Schedule.TakeDue());
  EXPECT_EQ(Schedule.TimeToDue(), 25'000u);
}

TEST_F(TimerScheduleTest, DisabledTimerNeverTicksAndRestartsFromNowWhenEnabled) {
  Schedule.Sync(true, 10);
  Now = 1'005'000;
  Schedule.Sync(false, 10);
  EXPECT_FALSE(Schedule.Armed());
  Now = 1'100'000;
  EXPECT_FALSE(Schedule.TakeDue()) << "due times passed while disabled give no tick";
  EXPECT_EQ(Schedule.TimeToDue(), std::nullopt);
  Schedule.Sync(true, 10);
  EXPECT_EQ(Schedule.TimeToDue(), 10'000u);
  Schedule.Sync(true, 0);
  EXPECT_FALSE(Schedule.Armed()) << "an interval of 0 stops the timer, as on Windows";
}

TEST(SteadyMicrosecondsTest, NeverRunsBackwards) {
  uint64_t Last = SteadyMicroseconds();
  for (int32_t Round = 0; Round < 1000; ++Round) {
    const uint64_t Now = SteadyMicroseconds();
    ASSERT_GE(Now, Last);
    Last = Now;
  }
}

}  // namespace

// Stick readings against the dead zone, both ways of both signs.
#include "platform/StickDeadZone.h"

#include <gtest/gtest.h>

namespace {

TEST(StickDeadZone, OnlyReadingsPastTheZoneTowardTheSignPush) {
  struct TCase { int32_t Axis, Sign; bool Pushed; };
  const TCase Cases[] = {
      {0, 1, false},           {0, -1, false},
      {StickDeadZone, 1, false}, {StickDeadZone + 1, 1, true},
      {-StickDeadZone, -1, false}, {-StickDeadZone - 1, -1, true},
      {32767, 1, true},        {32767, -1, false},
      {-32768, -1, true},      {-32768, 1, false},
      {3000, 1, false},        {-3000, -1, false},  // a stick at rest, slightly off
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Axis << " toward " << Case.Sign);
    EXPECT_EQ(IsStickPushed(Case.Axis, Case.Sign), Case.Pushed);
  }
}

}  // namespace

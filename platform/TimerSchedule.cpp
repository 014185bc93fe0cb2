// The fixed-phase schedule of a message-driven timer.
#include "platform/TimerSchedule.h"

#include <chrono>
#include <utility>

uint64_t SteadyMicroseconds() {
  const auto Since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(Since).count());
}

TTimerSchedule::TTimerSchedule(TMicrosecondClock Clock) : FClock(std::move(Clock)) {}

void TTimerSchedule::Sync(bool Enabled, uint32_t IntervalMs) {
  if (!Enabled || IntervalMs == 0) {
    FArmed = false;
    return;
  }
  if (FArmed && FIntervalMs == IntervalMs) return;
  FArmed = true;
  FIntervalMs = IntervalMs;
  FDue = FClock() + uint64_t{IntervalMs} * 1000u;
}

std::optional<uint64_t> TTimerSchedule::TimeToDue() const {
  if (!FArmed) return std::nullopt;
  const uint64_t Now = FClock();
  return FDue > Now ? FDue - Now : 0;
}

bool TTimerSchedule::TakeDue() {
  if (!FArmed) return false;
  const uint64_t Now = FClock();
  if (Now < FDue) return false;
  const uint64_t Interval = uint64_t{FIntervalMs} * 1000u;
  // The first due time on the old phase that is still ahead; the ones skipped are dropped.
  FDue += ((Now - FDue) / Interval + 1) * Interval;
  return true;
}

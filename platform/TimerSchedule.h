// When a message-driven timer ticks: a fixed phase on a steady clock, at most one tick
// pending, as Windows timers behave. Shared by every platform's timers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// Microseconds on a steady clock; only differences matter.
using TMicrosecondClock = std::function<uint64_t()>;

// The process's steady clock in microseconds.
uint64_t SteadyMicroseconds();

class TTimerSchedule {
public:
  explicit TTimerSchedule(TMicrosecondClock Clock);

  // Takes the timer's current settings. A timer that was just enabled, or whose interval
  // changed, starts counting from now; otherwise its phase is kept.
  void Sync(bool Enabled, uint32_t IntervalMs);
  bool Armed() const { return FArmed; }
  // Microseconds until the next tick is due (0 when one is due already), or nothing while
  // the timer does not run.
  std::optional<uint64_t> TimeToDue() const;
  // True when a tick is due now; it is then taken. The next one is due one interval after
  // this one was due, so a late handler does not delay the tick after it; due times that
  // have passed in the meantime are dropped, so at most one tick is ever pending.
  bool TakeDue();

private:
  TMicrosecondClock FClock;
  bool FArmed = false;
  uint32_t FIntervalMs = 0;
  uint64_t FDue = 0;
};

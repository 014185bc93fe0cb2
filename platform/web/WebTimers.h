// The message-driven timers in the browser: which run, when each is next due, and running
// those that are. Times are milliseconds of one steady clock, passed in by the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

class TForm;
class TTimer;

void RegisterTimer(TTimer& Timer, TForm* Owner);
void UnregisterTimer(TTimer& Timer);
// Forgets every timer of a form that is going away.
void UnregisterTimersOf(const TForm* Owner);

// The first time after Now on the grid Due + k * Interval (k >= 1): the phase is kept and
// the ticks missed while a slow frame ran are dropped, not queued. Interval is at least 1.
uint64_t NextDueTime(uint64_t Due, uint32_t Interval, uint64_t Now);

// Milliseconds until the earliest running timer is due (0 when one is due already), or
// nothing when no timer runs. A timer that was just enabled, or whose interval changed,
// starts counting from Now.
std::optional<uint64_t> TimeToNextTick(uint64_t Now);
// Raises OnTimer once for each timer due at Now, then moves its due time by NextDueTime.
// Stops early once ShouldStop answers true.
void RunDueTimers(uint64_t Now, const std::function<bool()>& ShouldStop);

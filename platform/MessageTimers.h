// The message-driven timers of the window layers that run their own loop (SDL, the browser):
// which run, when each is next due, and running those that are.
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

// Microseconds until the earliest running timer is due (0 when one is due already), or
// nothing when no timer runs. A timer that was just enabled, or whose interval changed,
// starts counting from now.
std::optional<uint64_t> TimeToNextTick();
// Raises OnTimer once for each timer that is due, on the rule of TTimerSchedule: a fixed
// phase, missed ticks dropped. Stops early once ShouldStop answers true.
void RunDueTimers(const std::function<bool()>& ShouldStop);

// The message-driven timers: which run, when each is next due, and running those that are.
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

// Milliseconds until the earliest running timer is due (0 when one is due already), or
// nothing when no timer runs. A timer that was just enabled, or whose interval changed,
// starts counting from Now.
std::optional<uint64_t> TimeToNextTick(uint64_t Now);
// Raises OnTimer once for each timer due at Now, each then due again one interval after its
// own tick began, so a slow handler delays later ticks rather than queueing them. Stops early
// once ShouldStop answers true.
void RunDueTimers(uint64_t Now, const std::function<bool()>& ShouldStop);

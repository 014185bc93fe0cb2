// The registry of timers and the rule by which their ticks are dispatched.
#include "platform/MessageTimers.h"

#include <algorithm>
#include <vector>

#include "platform/Forms.h"
#include "platform/TimerSchedule.h"

namespace {

struct TTimerSlot {
  TTimer* Timer;
  const TForm* Owner;
  TTimerSchedule Schedule;
};

// Never destroyed: a timer that outlives static destruction must still find its registry.
std::vector<TTimerSlot>& Slots() {
  static auto* Registry = new std::vector<TTimerSlot>();
  return *Registry;
}

TTimerSlot* FindSlot(const TTimer* Timer) {
  auto& All = Slots();
  const auto Found = std::find_if(All.begin(), All.end(),
                                  [Timer](const TTimerSlot& Slot) { return Slot.Timer == Timer; });
  return Found == All.end() ? nullptr : &*Found;
}

void SyncSlot(TTimerSlot& Slot) { Slot.Schedule.Sync(Slot.Timer->Enabled, Slot.Timer->Interval); }

}  // namespace

void RegisterTimer(TTimer& Timer, TForm* Owner) {
  if (FindSlot(&Timer) == nullptr) Slots().push_back(TTimerSlot{&Timer, Owner, TTimerSchedule(&SteadyMicroseconds)});
}

void UnregisterTimer(TTimer& Timer) {
  std::erase_if(Slots(), [&Timer](const TTimerSlot& Slot) { return Slot.Timer == &Timer; });
}

void UnregisterTimersOf(const TForm* Owner) {
  std::erase_if(Slots(), [Owner](const TTimerSlot& Slot) { return Slot.Owner == Owner; });
}

std::optional<uint64_t> TimeToNextTick() {
  std::optional<uint64_t> Earliest;
  for (TTimerSlot& Slot : Slots()) {
    SyncSlot(Slot);
    const std::optional<uint64_t> Wait = Slot.Schedule.TimeToDue();
    if (Wait && (!Earliest || *Wait < *Earliest)) Earliest = Wait;
  }
  return Earliest;
}

void RunDueTimers(const std::function<bool()>& ShouldStop) {
  // A handler may create or destroy timers, so each is looked up again before it runs.
  std::vector<TTimer*> Timers;
  for (const TTimerSlot& Slot : Slots()) Timers.push_back(Slot.Timer);
  for (TTimer* Timer : Timers) {
    if (ShouldStop()) return;
    TTimerSlot* Slot = FindSlot(Timer);
    if (Slot == nullptr) continue;
    SyncSlot(*Slot);
    if (!Slot->Schedule.TakeDue()) continue;
    if (Timer->OnTimer) Timer->OnTimer(Timer);
  }
}

TTimer::TTimer(TForm* Owner) : FOwner(Owner) { RegisterTimer(*this, FOwner); }

TTimer::~TTimer() { UnregisterTimer(*this); }

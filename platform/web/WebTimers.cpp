// The registry of timers and the rule by which their ticks are dispatched.
#include "platform/web/WebTimers.h"

#include <algorithm>
#include <vector>

#include "platform/Forms.h"

namespace {

struct TTimerSlot {
  TTimer* Timer;
  const TForm* Owner;
  bool Armed;         // counting towards Due
  uint32_t Interval;  // the interval Due was set with
  uint64_t Due;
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

// Arms a timer that has just become able to run, disarms one that no longer can.
void SyncSlot(TTimerSlot& Slot, uint64_t Now) {
  const TTimer& Timer = *Slot.Timer;
  if (!Timer.Enabled || Timer.Interval == 0) {
    Slot.Armed = false;
    return;
  }
  if (!Slot.Armed || Slot.Interval != Timer.Interval) {
    Slot.Armed = true;
    Slot.Interval = Timer.Interval;
    Slot.Due = Now + Timer.Interval;
  }
}

}  // namespace

void RegisterTimer(TTimer& Timer, TForm* Owner) {
  if (FindSlot(&Timer) == nullptr) Slots().push_back(TTimerSlot{&Timer, Owner, false, 0, 0});
}

void UnregisterTimer(TTimer& Timer) {
  std::erase_if(Slots(), [&Timer](const TTimerSlot& Slot) { return Slot.Timer == &Timer; });
}

void UnregisterTimersOf(const TForm* Owner) {
  std::erase_if(Slots(), [Owner](const TTimerSlot& Slot) { return Slot.Owner == Owner; });
}

uint64_t NextDueTime(uint64_t Due, uint32_t Interval, uint64_t Now) {
  const uint64_t Step = std::max<uint32_t>(Interval, 1);
  if (Now < Due) return Due + Step;
  return Due + ((Now - Due) / Step + 1) * Step;
}

std::optional<uint64_t> TimeToNextTick(uint64_t Now) {
  std::optional<uint64_t> Earliest;
  for (TTimerSlot& Slot : Slots()) {
    SyncSlot(Slot, Now);
    if (!Slot.Armed) continue;
    const uint64_t Wait = Slot.Due > Now ? Slot.Due - Now : 0;
    if (!Earliest || Wait < *Earliest) Earliest = Wait;
  }
  return Earliest;
}

void RunDueTimers(uint64_t Now, const std::function<bool()>& ShouldStop) {
  // A handler may create or destroy timers, so the due ones are picked first and each is
  // looked up again before it runs.
  std::vector<TTimer*> Due;
  for (TTimerSlot& Slot : Slots()) {
    SyncSlot(Slot, Now);
    if (Slot.Armed && Slot.Due <= Now) Due.push_back(Slot.Timer);
  }
  for (TTimer* Timer : Due) {
    if (ShouldStop()) return;
    TTimerSlot* Slot = FindSlot(Timer);
    if (Slot == nullptr || !Slot->Armed) continue;
    Slot->Due = NextDueTime(Slot->Due, Slot->Interval, Now);
    if (Timer->OnTimer) Timer->OnTimer(Timer);
  }
}

TTimer::TTimer(TForm* Owner) : FOwner(Owner) { RegisterTimer(*this, FOwner); }

TTimer::~TTimer() { UnregisterTimer(*this); }

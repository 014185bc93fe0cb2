// The registry of timers and their system timers.
#include "platform/win32/Win32Timers.h"

#include <algorithm>
#include <vector>

#include "platform/Forms.h"
#include "platform/win32/Win32HandlerFailure.h"

namespace {

struct TTimerSlot {
  TTimer* Timer;
  const TForm* Owner;
  UINT_PTR SystemId;  // 0 while not running
  UINT Interval;      // the interval it runs with
};

// Never destroyed: a timer that outlives static destruction must still find its registry.
std::vector<TTimerSlot>& Slots() {
  static auto* Registry = new std::vector<TTimerSlot>();
  return *Registry;
}

void StopSlot(TTimerSlot& Slot) {
  if (Slot.SystemId != 0) KillTimer(nullptr, Slot.SystemId);
  Slot.SystemId = 0;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR SystemId, DWORD) {
  auto& All = Slots();
  const auto Found = std::find_if(All.begin(), All.end(), [SystemId](const TTimerSlot& Slot) {
    return Slot.SystemId == SystemId;
  });
  if (Found == All.end()) return;
  TTimer* Timer = Found->Timer;
  // Exceptions may not cross DispatchMessage; the loop rethrows it once it has ended.
  try {
    if (Timer->OnTimer) Timer->OnTimer(Timer);
  } catch (...) {
    FailApplication(std::current_exception());
  }
}

}  // namespace

void SyncTimers() {
  for (TTimerSlot& Slot : Slots()) {
    const TTimer& Timer = *Slot.Timer;
    if (!Timer.Enabled || Timer.Interval == 0) {
      StopSlot(Slot);
      continue;
    }
    if (Slot.SystemId != 0 && Slot.Interval == Timer.Interval) continue;
    StopSlot(Slot);
    Slot.Interval = Timer.Interval;
    Slot.SystemId = SetTimer(nullptr, 0, Slot.Interval, &TimerProc);
  }
}

void UnregisterTimersOf(const TForm* Owner) {
  for (TTimerSlot& Slot : Slots()) {
    if (Slot.Owner == Owner) StopSlot(Slot);
  }
  std::erase_if(Slots(), [Owner](const TTimerSlot& Slot) { return Slot.Owner == Owner; });
}

void StopTimers() {
  for (TTimerSlot& Slot : Slots()) StopSlot(Slot);
}

TTimer::TTimer(TForm* Owner) : FOwner(Owner) {
  Slots().push_back(TTimerSlot{this, FOwner, 0, 0});
}

TTimer::~TTimer() {
  for (TTimerSlot& Slot : Slots()) {
    if (Slot.Timer == this) StopSlot(Slot);
  }
  std::erase_if(Slots(), [this](const TTimerSlot& Slot) { return Slot.Timer == this; });
}

// XInput controllers on Windows. The DLL is loaded when first needed (xinput1_4.dll, which
// Windows 8 and later have, else xinput9_1_0.dll, which Windows 7 has), so the program starts
// and plays with the keyboard where neither exists.
#include "platform/win32/Win32Gamepad.h"

#include <array>

#include "platform/Win32Api.h"
#include "platform/input/XInputReading.h"

namespace {

// XInputGetState(user index, state): ERROR_SUCCESS with the state filled, or an error (no
// controller in that slot).
using TXInputGetState = DWORD(WINAPI*)(DWORD UserIndex, TXInputState* State);

constexpr DWORD XInputUsers = 4;
// Asking an empty slot is slow (the system looks for a device), so empty slots are asked
// again only now and then; a controller plugged in is seen within that time.
constexpr ULONGLONG EmptySlotRetryMs = 1000;
// One reading serves every key query of a tick.
constexpr ULONGLONG ReadingLifetimeMs = 4;

struct TSlot {
  bool Connected = false;
  ULONGLONG LastTry = 0;
  TXInputGamepad Pad{};
};

struct TPads {
  TXInputGetState GetState = nullptr;
  ULONGLONG LastRead = 0;
  bool Read = false;
  std::array<TSlot, XInputUsers> Slots{};
};

TXInputGetState LoadGetState() {
  for (const wchar_t* Name : {L"xinput1_4.dll", L"xinput9_1_0.dll"}) {
    // Kept loaded for the program's life.
    HMODULE Module = LoadLibraryW(Name);
    if (Module == nullptr) continue;
    if (FARPROC Proc = GetProcAddress(Module, "XInputGetState"))
      return reinterpret_cast<TXInputGetState>(reinterpret_cast<void*>(Proc));
    FreeLibrary(Module);
  }
  return nullptr;
}

TPads& Pads() {
  static TPads State{LoadGetState()};
  return State;
}

void ReadPads(TPads& State) {
  const ULONGLONG Now = GetTickCount64();
  if (State.Read && Now - State.LastRead < ReadingLifetimeMs) return;
  State.Read = true;
  State.LastRead = Now;
  for (DWORD User = 0; User < XInputUsers; ++User) {
    TSlot& Slot = State.Slots[User];
    if (!Slot.Connected && Slot.LastTry != 0 && Now - Slot.LastTry < EmptySlotRetryMs) continue;
    Slot.LastTry = Now;
    TXInputState Reading{};
    Slot.Connected = State.GetState(User, &Reading) == ERROR_SUCCESS;
    // A pulled controller holds no key.
    Slot.Pad = Slot.Connected ? Reading.Gamepad : TXInputGamepad{};
  }
}

}  // namespace

size_t ReadXInputControllers(std::span<TControllerState> Readings) {
  TPads& State = Pads();
  if (State.GetState == nullptr) return 0;
  ReadPads(State);
  size_t Count = 0;
  for (const TSlot& Slot : State.Slots)
    if (Slot.Connected && Count < Readings.size()) Readings[Count++] = ControllerStateOf(Slot.Pad);
  return Count;
}

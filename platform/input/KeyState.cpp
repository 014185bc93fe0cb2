// The held-keys record: keyboard, touch pad, controllers and tools' keys, read through the
// bindings.
#include "platform/input/KeyState.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "platform/input/Actions.h"

namespace {

// Keeps what is held in separate records, so that letting go in one never releases a key another
// still holds. Tools' keys are stored by virtual-key code, keyboard and pad keys by place, and
// controllers are read afresh through the installed reader. IsKeyDown joins them: tools' keys
// first, then the bindings of the action with that code, then the single keys.
std::bitset<256> ToolKeys;
std::bitset<KeyCodeCount> KeyboardKeys;
// The virtual-key code each held keyboard key's event stood for, which follows the layout.
std::array<uint16_t, KeyCodeCount> PressedVirtualKeys{};
std::bitset<KeyCodeCount> PadKeys;
TControllerReader ControllerReader = nullptr;

size_t IndexOf(TKeyCode Code) { return static_cast<size_t>(Code); }
TKeyCode CodeAt(size_t Index) { return static_cast<TKeyCode>(Index); }

bool IsControllerHolding(TAction Action) {
  if (ControllerReader == nullptr) return false;
  std::array<TControllerState, MaxControllers> Readings{};
  // The clamp keeps the range inside the array if a reader returns more than it was given room
  // for.
  const size_t Count = std::min(ControllerReader(Readings), Readings.size());
  return std::any_of(Readings.begin(), Readings.begin() + static_cast<std::ptrdiff_t>(Count),
                     [Action](const TControllerState& State) {
                       return ControllerHoldsAction(State, Action);
                     });
}

bool IsActionHeld(TAction Action) {
  const std::bitset<KeyCodeCount> Held = KeyboardKeys | PadKeys;
  for (size_t Index = 0; Index < KeyCodeCount; ++Index)
    if (Held.test(Index) && IsBoundTo(CodeAt(Index), Action)) return true;
  // Controllers come last, so the reader runs only when no bound key is held.
  return IsControllerHolding(Action);
}

// A held key answers to the code its event stood for and to its side-specific code.
bool IsHeldAs(int32_t VirtualKey) {
  for (size_t Index = 0; Index < KeyCodeCount; ++Index) {
    const TKeyCode Code = CodeAt(Index);
    // The code recorded at the press, so a layout change while the key is down does not alter the
    // answer.
    if (KeyboardKeys.test(Index) && PressedVirtualKeys[Index] == VirtualKey) return true;
    // A pad key types nothing, so its place alone decides: KeyW is 'W'.
    if (PadKeys.test(Index) && VirtualKeyOf(Code, 0) == VirtualKey) return true;
    // A held ShiftRight answers to 0x10 above and to 0xA1 here, but not to 0xA0.
    if ((KeyboardKeys.test(Index) || PadKeys.test(Index)) && SideVirtualKeyOf(Code) == VirtualKey)
      return true;
  }
  return false;
}

}  // namespace

void SetKeyHeld(int32_t VirtualKey, bool Held) {
  // Other codes are dropped, since bitset::set throws past its size.
  if (VirtualKey >= 0 && VirtualKey <= 255) ToolKeys.set(static_cast<size_t>(VirtualKey), Held);
}

void ReleaseAllKeys() { ToolKeys.reset(); }

void PressKey(TKeyCode Code, uint16_t VirtualKey) {
  if (Code == TKeyCode::None || IndexOf(Code) >= KeyCodeCount) return;
  KeyboardKeys.set(IndexOf(Code));
  PressedVirtualKeys[IndexOf(Code)] = VirtualKey;
}

void ReleaseKey(TKeyCode Code) {
  // Cleared by place alone, so the release need not carry the code of the press.
  if (IndexOf(Code) >= KeyCodeCount) return;
  KeyboardKeys.reset(IndexOf(Code));
  PressedVirtualKeys[IndexOf(Code)] = 0;
}

void ReleaseKeyboard() {
  KeyboardKeys.reset();
  PressedVirtualKeys.fill(0);
}

void HoldPadKey(TKeyCode Code, bool Held) {
  if (Code == TKeyCode::None || IndexOf(Code) >= KeyCodeCount) return;
  PadKeys.set(IndexOf(Code), Held);
}

void ReleasePad() { PadKeys.reset(); }

void SetControllerReader(TControllerReader Reader) { ControllerReader = Reader; }

bool IsKeyDown(int32_t VirtualKey) {
  // 0 is no key; it would match full screen, whose action has no code.
  if (VirtualKey <= 0 || VirtualKey > 255) return false;
  if (ToolKeys.test(static_cast<size_t>(VirtualKey))) return true;
  // With W held, VK_UP is found here through WalkUp, while 'W' itself (0x57) is found by IsHeldAs.
  for (const TAction Action : AllActions)
    if (VirtualKeyOfAction(Action) == VirtualKey && IsActionHeld(Action)) return true;
  return IsHeldAs(VirtualKey);
}

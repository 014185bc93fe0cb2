// Virtual-key codes of the layer's keys.
#include "platform/input/KeyCodes.h"

#include <array>

namespace {

// Turns a key's place on the keyboard into the Windows virtual-key code its event stands for.
// VirtualKeyOf tries the typed character first, then the place of a letter or digit key, then the
// FixedKeys table; SideVirtualKeyOf reads the second code from the same table. Nothing is kept
// between calls, and 0 means no code.
struct TKeyInfo {
  TKeyCode Code;
  uint16_t VirtualKey;
  uint16_t SideVirtualKey;
};

// The keys that are neither letters nor digits, whose codes do not depend on the layout.
constexpr std::array<TKeyInfo, 35> FixedKeys{{
    {TKeyCode::Escape, 0x1B, 0},       {TKeyCode::Enter, 0x0D, 0},
    {TKeyCode::NumpadEnter, 0x0D, 0},  {TKeyCode::Tab, 0x09, 0},
    {TKeyCode::Backspace, 0x08, 0},    {TKeyCode::Space, 0x20, 0},
    {TKeyCode::Pause, 0x13, 0},        {TKeyCode::Insert, 0x2D, 0},
    {TKeyCode::Delete, 0x2E, 0},       {TKeyCode::Home, 0x24, 0},
    {TKeyCode::End, 0x23, 0},          {TKeyCode::PageUp, 0x21, 0},
    {TKeyCode::PageDown, 0x22, 0},     {TKeyCode::ArrowLeft, 0x25, 0},
    {TKeyCode::ArrowUp, 0x26, 0},      {TKeyCode::ArrowRight, 0x27, 0},
    {TKeyCode::ArrowDown, 0x28, 0},    {TKeyCode::F1, 0x70, 0},
    {TKeyCode::F2, 0x71, 0},           {TKeyCode::F3, 0x72, 0},
    {TKeyCode::F4, 0x73, 0},           {TKeyCode::F5, 0x74, 0},
    {TKeyCode::F6, 0x75, 0},           {TKeyCode::F7, 0x76, 0},
    {TKeyCode::F8, 0x77, 0},           {TKeyCode::F9, 0x78, 0},
    {TKeyCode::F10, 0x79, 0},          {TKeyCode::F11, 0x7A, 0},
    {TKeyCode::F12, 0x7B, 0},          {TKeyCode::ShiftLeft, 0x10, 0xA0},
    {TKeyCode::ShiftRight, 0x10, 0xA1}, {TKeyCode::ControlLeft, 0x11, 0xA2},
    {TKeyCode::ControlRight, 0x11, 0xA3}, {TKeyCode::AltLeft, 0x12, 0xA4},
    {TKeyCode::AltRight, 0x12, 0xA5},
}};

bool IsBetween(TKeyCode Code, TKeyCode First, TKeyCode Last) {
  return Code >= First && Code <= Last;
}

// Relies on TKeyCode listing KeyA to KeyZ and Digit0 to Digit9 without gaps: KeyC is 2 past KeyA,
// so 'A' + 2 gives 'C'. Code must not come before First, or the result wraps.
uint16_t Offset(TKeyCode Code, TKeyCode First) {
  return static_cast<uint16_t>(static_cast<int32_t>(Code) - static_cast<int32_t>(First));
}

}  // namespace

uint16_t VirtualKeyOf(TKeyCode Code, char Typed) {
  if (Code == TKeyCode::None) return 0;
  // Letter codes are the capitals' ASCII values, so lower case folds up: on AZERTY KeyQ types 'a'
  // and yields 'A' (0x41), not 'Q'.
  if (Typed >= 'a' && Typed <= 'z') return static_cast<uint16_t>('A' + (Typed - 'a'));
  if ((Typed >= 'A' && Typed <= 'Z') || (Typed >= '0' && Typed <= '9'))
    return static_cast<uint16_t>(Typed);
  // A letter or digit key whose layout types something else there keeps its place's code,
  // as Windows' own layouts do for the digit row.
  if (IsBetween(Code, TKeyCode::KeyA, TKeyCode::KeyZ))
    return static_cast<uint16_t>('A' + Offset(Code, TKeyCode::KeyA));
  // Digit1 typing '&' gets here and yields '1' (0x31).
  if (IsBetween(Code, TKeyCode::Digit0, TKeyCode::Digit9))
    return static_cast<uint16_t>('0' + Offset(Code, TKeyCode::Digit0));
  for (const TKeyInfo& Key : FixedKeys)
    if (Key.Code == Code) return Key.VirtualKey;
  return 0;
}

uint16_t SideVirtualKeyOf(TKeyCode Code) {
  for (const TKeyInfo& Key : FixedKeys)
    if (Key.Code == Code) return Key.SideVirtualKey;
  // Letters, digits and None have no row in the table.
  return 0;
}

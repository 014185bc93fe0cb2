// Virtual-key codes over the browser's key names.
#include "platform/web/WebKeys.h"

#include <array>
#include <bitset>
#include <cstddef>

namespace {

// Turns key events into virtual-key codes and keeps which codes are held. A code from
// VirtualKeyOfBrowserKey can go to either of two setters, one for each source, and
// IsBrowserKeyDown joins the two records only when asked. Each source is also cleared by itself.
struct TKeyName {
  uint16_t VirtualKey;
  std::string_view Code;
};

// Keys whose meaning does not depend on the layout, named by KeyboardEvent.code.
constexpr std::array<TKeyName, 35> FixedKeys{{
    {0x08, "Backspace"},  {0x09, "Tab"},          {0x0D, "Enter"},        {0x0D, "NumpadEnter"},
    {0x13, "Pause"},      {0x1B, "Escape"},       {0x20, "Space"},        {0x21, "PageUp"},
    {0x22, "PageDown"},   {0x23, "End"},          {0x24, "Home"},         {0x25, "ArrowLeft"},
    {0x26, "ArrowUp"},    {0x27, "ArrowRight"},   {0x28, "ArrowDown"},    {0x2D, "Insert"},
    {0x2E, "Delete"},     {0x70, "F1"},           {0x71, "F2"},           {0x72, "F3"},
    {0x73, "F4"},         {0x74, "F5"},           {0x75, "F6"},           {0x76, "F7"},
    {0x77, "F8"},         {0x78, "F9"},           {0x79, "F10"},          {0x7A, "F11"},
    {0x7B, "F12"},        {0x10, "ShiftLeft"},    {0x10, "ShiftRight"},   {0x11, "ControlLeft"},
    {0x11, "ControlRight"}, {0x12, "AltLeft"},    {0x12, "AltRight"},
}};

std::bitset<256> HeldKeys;
std::bitset<256> PadKeys;

// Refuses 0, the answer for an unmapped key, so the setters ignore it. The sign is tested before
// the cast, which would make a negative code a huge index.
bool InTable(int32_t VirtualKey) {
  return VirtualKey > 0 && static_cast<size_t>(VirtualKey) < HeldKeys.size();
}

}  // namespace

uint16_t VirtualKeyOfBrowserKey(std::string_view Code, std::string_view KeyLetter) {
  if (KeyLetter.size() == 1) {
    const char Letter = KeyLetter.front();
    // Both cases give the capital's code: 'q' is 'A' + 16, 0x51.
    if (Letter >= 'a' && Letter <= 'z') return static_cast<uint16_t>('A' + (Letter - 'a'));
    if ((Letter >= 'A' && Letter <= 'Z') || (Letter >= '0' && Letter <= '9'))
      return static_cast<uint16_t>(Letter);
  }
  // Single characters that are neither letter nor digit get here too: a space is found by its
  // Code, "Space".
  for (const TKeyName& Key : FixedKeys)
    if (Key.Code == Code) return Key.VirtualKey;
  return 0;
}

void SetBrowserKeyDown(uint16_t VirtualKey, bool Down) {
  if (InTable(VirtualKey)) HeldKeys.set(VirtualKey, Down);
}

void SetPadKeyDown(uint16_t VirtualKey, bool Down) {
  if (InTable(VirtualKey)) PadKeys.set(VirtualKey, Down);
}

bool IsBrowserKeyDown(int32_t VirtualKey) {
  if (!InTable(VirtualKey)) return false;
  const auto Index = static_cast<size_t>(VirtualKey);
  return HeldKeys.test(Index) || PadKeys.test(Index);
}

// Leaves PadKeys alone, so a key still held on the pad stays down.
void ReleaseBrowserKeys() { HeldKeys.reset(); }

void ReleasePadKeys() { PadKeys.reset(); }

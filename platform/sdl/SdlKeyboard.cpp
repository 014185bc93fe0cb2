// Virtual-key codes over SDL scancodes and key symbols.
#include "platform/sdl/SdlKeyboard.h"

#include <SDL.h>

#include <array>

namespace {

// Translates between Windows virtual-key codes and SDL keys in both directions. IsSdlKeyDown goes
// from a code to scancodes and looks them up in SDL's live keyboard array, while VirtualKeyOf goes
// from a key event back to a code. Both treat letters and digits by arithmetic on key symbols and
// share the two tables below for everything else.
struct TKeyPair {
  uint16_t VirtualKey;
  SDL_Scancode Scancode;
};

// Keys whose meaning does not depend on the layout; letters and digits follow the layout,
// as virtual-key codes do, and are handled through key symbols instead.
constexpr std::array<TKeyPair, 34> FixedKeys{{
    {0x08, SDL_SCANCODE_BACKSPACE}, {0x09, SDL_SCANCODE_TAB},    {0x0D, SDL_SCANCODE_RETURN},
    {0x13, SDL_SCANCODE_PAUSE},     {0x1B, SDL_SCANCODE_ESCAPE}, {0x20, SDL_SCANCODE_SPACE},
    {0x21, SDL_SCANCODE_PAGEUP},    {0x22, SDL_SCANCODE_PAGEDOWN}, {0x23, SDL_SCANCODE_END},
    {0x24, SDL_SCANCODE_HOME},      {0x25, SDL_SCANCODE_LEFT},   {0x26, SDL_SCANCODE_UP},
    {0x27, SDL_SCANCODE_RIGHT},     {0x28, SDL_SCANCODE_DOWN},   {0x2D, SDL_SCANCODE_INSERT},
    {0x2E, SDL_SCANCODE_DELETE},    {0x70, SDL_SCANCODE_F1},     {0x71, SDL_SCANCODE_F2},
    {0x72, SDL_SCANCODE_F3},        {0x73, SDL_SCANCODE_F4},     {0x74, SDL_SCANCODE_F5},
    {0x75, SDL_SCANCODE_F6},        {0x76, SDL_SCANCODE_F7},     {0x77, SDL_SCANCODE_F8},
    {0x78, SDL_SCANCODE_F9},        {0x79, SDL_SCANCODE_F10},    {0x7A, SDL_SCANCODE_F11},
    {0x7B, SDL_SCANCODE_F12},       {0xA0, SDL_SCANCODE_LSHIFT}, {0xA1, SDL_SCANCODE_RSHIFT},
    {0xA2, SDL_SCANCODE_LCTRL},     {0xA3, SDL_SCANCODE_RCTRL},  {0xA4, SDL_SCANCODE_LALT},
    {0xA5, SDL_SCANCODE_RALT},
}};

// The side-less modifier codes that key events carry, and the two keys each one covers.
constexpr uint16_t VkShift = 0x10;
constexpr uint16_t VkControl = 0x11;
constexpr uint16_t VkMenu = 0x12;

struct TModifierPair {
  uint16_t VirtualKey;
  SDL_Scancode Left;
  SDL_Scancode Right;
};

constexpr std::array<TModifierPair, 3> Modifiers{{
    {VkShift, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {VkControl, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {VkMenu, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
}};

bool IsLetter(int32_t VirtualKey) { return VirtualKey >= 'A' && VirtualKey <= 'Z'; }
bool IsDigit(int32_t VirtualKey) { return VirtualKey >= '0' && VirtualKey <= '9'; }

// SDL_GetScancodeFromKey gives SDL_SCANCODE_UNKNOWN for a symbol the layout lacks; such a key
// counts as up, as does a code past the end of SDL's array.
bool IsScancodeDown(SDL_Scancode Code) {
  int Count = 0;
  const Uint8* State = SDL_GetKeyboardState(&Count);
  return State != nullptr && Code > SDL_SCANCODE_UNKNOWN && Code < Count && State[Code] != 0;
}

}  // namespace

bool IsSdlKeyDown(int32_t VirtualKey) {
  if (IsLetter(VirtualKey)) {
    // Virtual-key letters are upper-case ASCII and SDL's symbols lower-case: 'C' (0x43) is 2 past
    // 'A', giving SDLK_c, and the current layout then decides which physical key that is.
    return IsScancodeDown(SDL_GetScancodeFromKey(SDLK_a + (VirtualKey - 'A')));
  }
  if (IsDigit(VirtualKey)) {
    return IsScancodeDown(SDL_GetScancodeFromKey(SDLK_0 + (VirtualKey - '0')));
  }
  for (const TModifierPair& Pair : Modifiers) {
    if (Pair.VirtualKey == VirtualKey) {
      // 0x10 is down when either Shift is held; 0xA0 is not in this table, so it falls through to
      // FixedKeys and tests the left key alone.
      return IsScancodeDown(Pair.Left) || IsScancodeDown(Pair.Right);
    }
  }
  for (const TKeyPair& Pair : FixedKeys) {
    if (Pair.VirtualKey == VirtualKey) return IsScancodeDown(Pair.Scancode);
  }
  return false;
}

uint16_t VirtualKeyOf(const SDL_Keysym& Key) {
  if (Key.sym >= SDLK_a && Key.sym <= SDLK_z) {
    return static_cast<uint16_t>('A' + (Key.sym - SDLK_a));
  }
  if (Key.sym >= SDLK_0 && Key.sym <= SDLK_9) {
    return static_cast<uint16_t>('0' + (Key.sym - SDLK_0));
  }
  // Key events name a modifier without its side.
  for (const TModifierPair& Pair : Modifiers) {
    // This table must be searched before FixedKeys, which also lists these scancodes: left Shift
    // gives 0x10 here but would give 0xA0 there.
    if (Key.scancode == Pair.Left || Key.scancode == Pair.Right) return Pair.VirtualKey;
  }
  for (const TKeyPair& Pair : FixedKeys) {
    if (Pair.Scancode == Key.scancode) return Pair.VirtualKey;
  }
  return 0;
}

TShiftState ShiftStateOf(const SDL_Keysym& Key) {
  TShiftState Shift = 0;
  // KMOD_SHIFT combines the left and right bits, so one held side is enough; the same goes for the
  // other two masks.
  if ((Key.mod & KMOD_SHIFT) != 0) Shift |= ShiftStateShift;
  if ((Key.mod & KMOD_ALT) != 0) Shift |= ShiftStateAlt;
  if ((Key.mod & KMOD_CTRL) != 0) Shift |= ShiftStateCtrl;
  return Shift;
}

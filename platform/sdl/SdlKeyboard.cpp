// SDL scancodes into the input layer's key codes.
#include "platform/sdl/SdlKeyboard.h"

#include <SDL.h>

#include <array>

namespace {

// Translates the parts of an SDL key event separately. The scancode is looked up in a fixed table
// and gives the physical key, the key symbol gives the character, and the modifier bits give the
// shift state. The functions keep no state between calls, so they can be called in any order.
struct TScancodeKey {
  SDL_Scancode Scancode;
  TKeyCode Code;
};

// The array size must follow the rows: one row too many does not compile, while one too few leaves
// a zeroed entry that would match scancode 0, SDL's unknown key.
constexpr std::array<TScancodeKey, 71> ScancodeKeys{{
    {SDL_SCANCODE_ESCAPE, TKeyCode::Escape},     {SDL_SCANCODE_RETURN, TKeyCode::Enter},
    {SDL_SCANCODE_KP_ENTER, TKeyCode::NumpadEnter}, {SDL_SCANCODE_TAB, TKeyCode::Tab},
    {SDL_SCANCODE_BACKSPACE, TKeyCode::Backspace}, {SDL_SCANCODE_SPACE, TKeyCode::Space},
    {SDL_SCANCODE_PAUSE, TKeyCode::Pause},       {SDL_SCANCODE_INSERT, TKeyCode::Insert},
    {SDL_SCANCODE_DELETE, TKeyCode::Delete},     {SDL_SCANCODE_HOME, TKeyCode::Home},
    {SDL_SCANCODE_END, TKeyCode::End},           {SDL_SCANCODE_PAGEUP, TKeyCode::PageUp},
    {SDL_SCANCODE_PAGEDOWN, TKeyCode::PageDown}, {SDL_SCANCODE_LEFT, TKeyCode::ArrowLeft},
    {SDL_SCANCODE_UP, TKeyCode::ArrowUp},        {SDL_SCANCODE_RIGHT, TKeyCode::ArrowRight},
    {SDL_SCANCODE_DOWN, TKeyCode::ArrowDown},
    {SDL_SCANCODE_F1, TKeyCode::F1},   {SDL_SCANCODE_F2, TKeyCode::F2},
    {SDL_SCANCODE_F3, TKeyCode::F3},   {SDL_SCANCODE_F4, TKeyCode::F4},
    {SDL_SCANCODE_F5, TKeyCode::F5},   {SDL_SCANCODE_F6, TKeyCode::F6},
    {SDL_SCANCODE_F7, TKeyCode::F7},   {SDL_SCANCODE_F8, TKeyCode::F8},
    {SDL_SCANCODE_F9, TKeyCode::F9},   {SDL_SCANCODE_F10, TKeyCode::F10},
    {SDL_SCANCODE_F11, TKeyCode::F11}, {SDL_SCANCODE_F12, TKeyCode::F12},
    {SDL_SCANCODE_LSHIFT, TKeyCode::ShiftLeft}, {SDL_SCANCODE_RSHIFT, TKeyCode::ShiftRight},
    {SDL_SCANCODE_LCTRL, TKeyCode::ControlLeft}, {SDL_SCANCODE_RCTRL, TKeyCode::ControlRight},
    {SDL_SCANCODE_LALT, TKeyCode::AltLeft},     {SDL_SCANCODE_RALT, TKeyCode::AltRight},
    {SDL_SCANCODE_A, TKeyCode::KeyA}, {SDL_SCANCODE_B, TKeyCode::KeyB},
    {SDL_SCANCODE_C, TKeyCode::KeyC}, {SDL_SCANCODE_D, TKeyCode::KeyD},
    {SDL_SCANCODE_E, TKeyCode::KeyE}, {SDL_SCANCODE_F, TKeyCode::KeyF},
    {SDL_SCANCODE_G, TKeyCode::KeyG}, {SDL_SCANCODE_H, TKeyCode::KeyH},
    {SDL_SCANCODE_I, TKeyCode::KeyI}, {SDL_SCANCODE_J, TKeyCode::KeyJ},
    {SDL_SCANCODE_K, TKeyCode::KeyK}, {SDL_SCANCODE_L, TKeyCode::KeyL},
    {SDL_SCANCODE_M, TKeyCode::KeyM}, {SDL_SCANCODE_N, TKeyCode::KeyN},
    {SDL_SCANCODE_O, TKeyCode::KeyO}, {SDL_SCANCODE_P, TKeyCode::KeyP},
    {SDL_SCANCODE_Q, TKeyCode::KeyQ}, {SDL_SCANCODE_R, TKeyCode::KeyR},
    {SDL_SCANCODE_S, TKeyCode::KeyS}, {SDL_SCANCODE_T, TKeyCode::KeyT},
    {SDL_SCANCODE_U, TKeyCode::KeyU}, {SDL_SCANCODE_V, TKeyCode::KeyV},
    {SDL_SCANCODE_W, TKeyCode::KeyW}, {SDL_SCANCODE_X, TKeyCode::KeyX},
    {SDL_SCANCODE_Y, TKeyCode::KeyY}, {SDL_SCANCODE_Z, TKeyCode::KeyZ},
    {SDL_SCANCODE_0, TKeyCode::Digit0}, {SDL_SCANCODE_1, TKeyCode::Digit1},
    {SDL_SCANCODE_2, TKeyCode::Digit2}, {SDL_SCANCODE_3, TKeyCode::Digit3},
    {SDL_SCANCODE_4, TKeyCode::Digit4}, {SDL_SCANCODE_5, TKeyCode::Digit5},
    {SDL_SCANCODE_6, TKeyCode::Digit6}, {SDL_SCANCODE_7, TKeyCode::Digit7},
    {SDL_SCANCODE_8, TKeyCode::Digit8}, {SDL_SCANCODE_9, TKeyCode::Digit9},
}};

}  // namespace

// Searches the table from the top and returns the first match. Position decides, not layout:
// SDL_SCANCODE_A gives KeyA even on a French keyboard, where that key types q. Keys without a row,
// such as the keypad digits, give None.
TKeyCode KeyCodeOfScancode(int32_t Scancode) {
  for (const TScancodeKey& Key : ScancodeKeys)
    if (Key.Scancode == Scancode) return Key.Code;
  return TKeyCode::None;
}

// Accepts symbols 1 to 127. The A key gives 'a' (97) even with Shift held, since the symbol
// ignores modifiers. F1 has the flag bit 0x40000000 and é is 0xE9, so both give 0. Return (13) and
// Escape (27) are in range and come back as control characters.
char TypedCharacterOf(const SDL_Keysym& Key) {
  // SDL's key symbols for printable keys are their characters; the others carry a flag bit.
  return Key.sym > 0 && Key.sym < 0x80 ? static_cast<char>(Key.sym) : '\0';
}

// Each KMOD mask covers the left and right key, so either one sets the bit: left Ctrl with right
// Shift gives ShiftStateCtrl and ShiftStateShift together. Caps Lock, Num Lock and the GUI keys
// add nothing.
TShiftState ShiftStateOf(const SDL_Keysym& Key) {
  TShiftState Shift = 0;
  if ((Key.mod & KMOD_SHIFT) != 0) Shift |= ShiftStateShift;
  if ((Key.mod & KMOD_ALT) != 0) Shift |= ShiftStateAlt;
  if ((Key.mod & KMOD_CTRL) != 0) Shift |= ShiftStateCtrl;
  return Shift;
}

// KeyboardEvent.code names into the input layer's key codes.
#include "platform/web/WebKeys.h"

#include <array>

namespace {

// Translates the browser's key strings by two independent routes. KeyCodeOfBrowserCode searches a
// fixed table for the key's place on the keyboard, while TypedCharacterOf judges the string by its
// own bytes and needs no table. Neither keeps state between calls, so they can be used in any
// order.
struct TCodeKey {
  std::string_view Name;
  TKeyCode Code;
};

// The size must equal the number of entries: more entries than 71 do not compile, and fewer leave
// blank ones at the end that would match an empty name.
constexpr std::array<TCodeKey, 71> CodeKeys{{
    {"Escape", TKeyCode::Escape},     {"Enter", TKeyCode::Enter},
    {"NumpadEnter", TKeyCode::NumpadEnter}, {"Tab", TKeyCode::Tab},
    {"Backspace", TKeyCode::Backspace}, {"Space", TKeyCode::Space},
    {"Pause", TKeyCode::Pause},       {"Insert", TKeyCode::Insert},
    {"Delete", TKeyCode::Delete},     {"Home", TKeyCode::Home},
    {"End", TKeyCode::End},           {"PageUp", TKeyCode::PageUp},
    {"PageDown", TKeyCode::PageDown}, {"ArrowLeft", TKeyCode::ArrowLeft},
    {"ArrowUp", TKeyCode::ArrowUp},   {"ArrowRight", TKeyCode::ArrowRight},
    {"ArrowDown", TKeyCode::ArrowDown},
    {"F1", TKeyCode::F1},   {"F2", TKeyCode::F2},   {"F3", TKeyCode::F3},   {"F4", TKeyCode::F4},
    {"F5", TKeyCode::F5},   {"F6", TKeyCode::F6},   {"F7", TKeyCode::F7},   {"F8", TKeyCode::F8},
    {"F9", TKeyCode::F9},   {"F10", TKeyCode::F10}, {"F11", TKeyCode::F11}, {"F12", TKeyCode::F12},
    {"ShiftLeft", TKeyCode::ShiftLeft},     {"ShiftRight", TKeyCode::ShiftRight},
    {"ControlLeft", TKeyCode::ControlLeft}, {"ControlRight", TKeyCode::ControlRight},
    {"AltLeft", TKeyCode::AltLeft},         {"AltRight", TKeyCode::AltRight},
    {"KeyA", TKeyCode::KeyA}, {"KeyB", TKeyCode::KeyB}, {"KeyC", TKeyCode::KeyC},
    {"KeyD", TKeyCode::KeyD}, {"KeyE", TKeyCode::KeyE}, {"KeyF", TKeyCode::KeyF},
    {"KeyG", TKeyCode::KeyG}, {"KeyH", TKeyCode::KeyH}, {"KeyI", TKeyCode::KeyI},
    {"KeyJ", TKeyCode::KeyJ}, {"KeyK", TKeyCode::KeyK}, {"KeyL", TKeyCode::KeyL},
    {"KeyM", TKeyCode::KeyM}, {"KeyN", TKeyCode::KeyN}, {"KeyO", TKeyCode::KeyO},
    {"KeyP", TKeyCode::KeyP}, {"KeyQ", TKeyCode::KeyQ}, {"KeyR", TKeyCode::KeyR},
    {"KeyS", TKeyCode::KeyS}, {"KeyT", TKeyCode::KeyT}, {"KeyU", TKeyCode::KeyU},
    {"KeyV", TKeyCode::KeyV}, {"KeyW", TKeyCode::KeyW}, {"KeyX", TKeyCode::KeyX},
    {"KeyY", TKeyCode::KeyY}, {"KeyZ", TKeyCode::KeyZ},
    {"Digit0", TKeyCode::Digit0}, {"Digit1", TKeyCode::Digit1}, {"Digit2", TKeyCode::Digit2},
    {"Digit3", TKeyCode::Digit3}, {"Digit4", TKeyCode::Digit4}, {"Digit5", TKeyCode::Digit5},
    {"Digit6", TKeyCode::Digit6}, {"Digit7", TKeyCode::Digit7}, {"Digit8", TKeyCode::Digit8},
    {"Digit9", TKeyCode::Digit9},
}};

}  // namespace

// Compares names exactly, case included, so "KeyW" is found but "keyw" gives None. Each name
// appears once in the table, so the order of entries does not affect the result.
TKeyCode KeyCodeOfBrowserCode(std::string_view Code) {
  for (const TCodeKey& Key : CodeKeys)
    if (Key.Name == Code) return Key.Code;
  return TKeyCode::None;
}

char TypedCharacterOf(std::string_view Key) {
  // The size test comes first because front() needs a non-empty string. It counts bytes, so a
  // UTF-8 "é", two bytes long, is turned away here. The cast matters where char is signed: a byte
  // such as 0xE9 would otherwise be negative and slip under 0x80.
  if (Key.size() != 1 || static_cast<unsigned char>(Key.front()) >= 0x80) return '\0';
  return Key.front();
}

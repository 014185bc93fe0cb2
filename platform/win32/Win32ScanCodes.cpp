// The Win32 scan codes (set 1, as key messages carry them) of the layer's keys.
#include "platform/win32/Win32ScanCodes.h"

#include <array>

namespace {

// One row pairs a scan code, in the form ScanCodeOfKeyMessage returns, with its key; the extended
// mark is part of the code compared.
struct TScanKey {
  uint32_t ScanCode;
  TKeyCode Code;
};

// Sits above the 8-bit scan code, so OR-ing it in loses nothing and keeps twins apart: left
// Control is 0x1D, right Control 0xE01D.
constexpr uint32_t Extended = 0xE000;

// The size must match the rows: too small does not compile, too large leaves zero-filled rows that
// would match scan code 0. No code appears twice, so the order of rows is free.
constexpr std::array<TScanKey, 71> ScanKeys{{
    {0x01, TKeyCode::Escape},      {0x1C, TKeyCode::Enter},
    {Extended | 0x1C, TKeyCode::NumpadEnter}, {0x0F, TKeyCode::Tab},
    {0x0E, TKeyCode::Backspace},   {0x39, TKeyCode::Space},
    // Pause arrives as 0x45 without the extended bit; Num Lock is the extended one.
    {0x45, TKeyCode::Pause},
    {Extended | 0x52, TKeyCode::Insert}, {Extended | 0x53, TKeyCode::Delete},
    {Extended | 0x47, TKeyCode::Home},   {Extended | 0x4F, TKeyCode::End},
    {Extended | 0x49, TKeyCode::PageUp}, {Extended | 0x51, TKeyCode::PageDown},
    {Extended | 0x4B, TKeyCode::ArrowLeft}, {Extended | 0x48, TKeyCode::ArrowUp},
    {Extended | 0x4D, TKeyCode::ArrowRight}, {Extended | 0x50, TKeyCode::ArrowDown},
    {0x3B, TKeyCode::F1},  {0x3C, TKeyCode::F2},  {0x3D, TKeyCode::F3},  {0x3E, TKeyCode::F4},
    {0x3F, TKeyCode::F5},  {0x40, TKeyCode::F6},  {0x41, TKeyCode::F7},  {0x42, TKeyCode::F8},
    {0x43, TKeyCode::F9},  {0x44, TKeyCode::F10}, {0x57, TKeyCode::F11}, {0x58, TKeyCode::F12},
    {0x2A, TKeyCode::ShiftLeft},   {0x36, TKeyCode::ShiftRight},
    {0x1D, TKeyCode::ControlLeft}, {Extended | 0x1D, TKeyCode::ControlRight},
    {0x38, TKeyCode::AltLeft},     {Extended | 0x38, TKeyCode::AltRight},
    {0x1E, TKeyCode::KeyA}, {0x30, TKeyCode::KeyB}, {0x2E, TKeyCode::KeyC}, {0x20, TKeyCode::KeyD},
    {0x12, TKeyCode::KeyE}, {0x21, TKeyCode::KeyF}, {0x22, TKeyCode::KeyG}, {0x23, TKeyCode::KeyH},
    {0x17, TKeyCode::KeyI}, {0x24, TKeyCode::KeyJ}, {0x25, TKeyCode::KeyK}, {0x26, TKeyCode::KeyL},
    {0x32, TKeyCode::KeyM}, {0x31, TKeyCode::KeyN}, {0x18, TKeyCode::KeyO}, {0x19, TKeyCode::KeyP},
    {0x10, TKeyCode::KeyQ}, {0x13, TKeyCode::KeyR}, {0x1F, TKeyCode::KeyS}, {0x14, TKeyCode::KeyT},
    {0x16, TKeyCode::KeyU}, {0x2F, TKeyCode::KeyV}, {0x11, TKeyCode::KeyW}, {0x2D, TKeyCode::KeyX},
    {0x15, TKeyCode::KeyY}, {0x2C, TKeyCode::KeyZ},
    {0x0B, TKeyCode::Digit0}, {0x02, TKeyCode::Digit1}, {0x03, TKeyCode::Digit2},
    {0x04, TKeyCode::Digit3}, {0x05, TKeyCode::Digit4}, {0x06, TKeyCode::Digit5},
    {0x07, TKeyCode::Digit6}, {0x08, TKeyCode::Digit7}, {0x09, TKeyCode::Digit8},
    {0x0A, TKeyCode::Digit9},
}};

}  // namespace

TKeyCode KeyCodeOfScanCode(uint32_t ScanCode) {
  // The comparison is on the whole code, mark included: 0xE045 (Num Lock) does not match Pause's
  // 0x45 and falls through to None.
  for (const TScanKey& Key : ScanKeys)
    if (Key.ScanCode == ScanCode) return Key.Code;
  return TKeyCode::None;
}

uint32_t ScanCodeOfKeyMessage(uint64_t LParam) {
  // The mask drops bit 24 and the state bits above it, so a key's press and release give the same
  // code. With lParam 0x011D0001 the shift leaves 0x011D and the mask 0x1D; bit 24 is set, so the
  // result is 0xE01D, right Control.
  const auto Scan = static_cast<uint32_t>((LParam >> 16) & 0xFF);
  return (LParam & (uint64_t{1} << 24)) != 0 ? (Extended | Scan) : Scan;
}

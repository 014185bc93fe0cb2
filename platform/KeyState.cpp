// The held-keys seam: keys held through SetKeyHeld OR-ed with the real keyboard's reader.
#include "platform/KeyState.h"

#include <array>
#include <cstddef>

namespace {
std::array<bool, 256> HeldKeys{};
TKeyboardReader KeyboardReader = nullptr;
}  // namespace

bool IsKeyDown(int32_t VirtualKey) {
  if (VirtualKey < 0 || VirtualKey > 255) return false;
  return HeldKeys[static_cast<std::size_t>(VirtualKey)] ||
         (KeyboardReader != nullptr && KeyboardReader(VirtualKey));
}

void SetKeyHeld(int32_t VirtualKey, bool Held) {
  if (VirtualKey >= 0 && VirtualKey <= 255) HeldKeys[static_cast<std::size_t>(VirtualKey)] = Held;
}

void ReleaseAllKeys() { HeldKeys.fill(false); }

void SetKeyboardReader(TKeyboardReader Reader) { KeyboardReader = Reader; }

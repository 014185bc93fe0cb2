// The key bindings: arrows and W A S D by their places walk, Esc ends, F11 and Alt+Enter
// switch full screen.
#include "platform/input/Actions.h"

#include "platform/VirtualKeys.h"

namespace {

struct TBinding {
  TKeyCode Key;
  bool WithAlt;  // only while Alt is held
  TAction Action;
};

// W A S D are the keys in those places on a US keyboard: on AZERTY they type Z Q S D, on
// Dvorak , A O E, and walk the same way.
constexpr std::array<TBinding, 12> Bindings{{
    {TKeyCode::ArrowUp, false, TAction::WalkUp},
    {TKeyCode::KeyW, false, TAction::WalkUp},
    {TKeyCode::ArrowDown, false, TAction::WalkDown},
    {TKeyCode::KeyS, false, TAction::WalkDown},
    {TKeyCode::ArrowLeft, false, TAction::WalkLeft},
    {TKeyCode::KeyA, false, TAction::WalkLeft},
    {TKeyCode::ArrowRight, false, TAction::WalkRight},
    {TKeyCode::KeyD, false, TAction::WalkRight},
    {TKeyCode::Escape, false, TAction::EndGame},
    {TKeyCode::F11, false, TAction::ToggleFullscreen},
    {TKeyCode::Enter, true, TAction::ToggleFullscreen},
    {TKeyCode::NumpadEnter, true, TAction::ToggleFullscreen},
}};

}  // namespace

int32_t VirtualKeyOfAction(TAction Action) {
  switch (Action) {
    case TAction::WalkUp: return VK_UP;
    case TAction::WalkDown: return VK_DOWN;
    case TAction::WalkLeft: return VK_LEFT;
    case TAction::WalkRight: return VK_RIGHT;
    case TAction::EndGame: return VK_ESCAPE;
    case TAction::ToggleFullscreen: return 0;
  }
  return 0;
}

bool IsBoundTo(TKeyCode Key, TAction Action) {
  for (const TBinding& Binding : Bindings)
    if (Binding.Key == Key && Binding.Action == Action) return true;
  return false;
}

bool IsFullscreenToggle(TKeyCode Key, bool AltHeld) {
  for (const TBinding& Binding : Bindings)
    if (Binding.Key == Key && Binding.Action == TAction::ToggleFullscreen &&
        (AltHeld || !Binding.WithAlt))
      return true;
  return false;
}

uint16_t KeyUpVirtualKey(TKeyCode Key, uint16_t VirtualKey) {
  return IsBoundTo(Key, TAction::EndGame) ? static_cast<uint16_t>(VK_ESCAPE) : VirtualKey;
}

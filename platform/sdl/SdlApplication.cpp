// The application over SDL: owns the forms, shows the main one and runs the message loop
// with its timers until the main form closes.
#include "platform/Forms.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "platform/DisplayFault.h"
#include "platform/FormList.h"
#include "platform/MessageTimers.h"
#include "platform/input/Actions.h"
#include "platform/input/KeyState.h"
#include "platform/sdl/SdlFormImpl.h"
#include "platform/sdl/SdlGamepad.h"
#include "platform/sdl/SdlKeyboard.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SdlX11Errors.h"

TApplication Application;

namespace {

constexpr uint64_t MaxWaitUs = 1000000;
constexpr uint64_t OtherSourcesUs = 10000;

constexpr char WindowDestroyedReason[] = "the window was destroyed by another program";

// Another program destroying the window ends the game as closing it would, with the reason
// kept for the program to say.
bool ShouldStop() {
  if (X11WindowDestroyed() && DisplayFault().empty()) SetDisplayFault(WindowDestroyedReason);
  return IsRunOver(ApplicationForms()) || !DisplayFault().empty();
}

// SDL's Wayland driver asks to quit when its connection breaks: the compositor ended the
// game, not the player, and says so as a lost X server does.
void NoteLostCompositor() {
  const TForm* Main = ApplicationForms().MainForm;
  if (Main == nullptr || !Main->Impl().Window || !Main->Impl().Window->CompositorConnectionLost() ||
      !DisplayFault().empty())
    return;
  const char* Name = std::getenv("WAYLAND_DISPLAY");
  SetDisplayFault(std::string("the connection to the Wayland compositor \"") +
                  (Name != nullptr && Name[0] != '\0' ? Name : "wayland-0") +
                  "\" was lost (the compositor closed it or ended)");
}

TForm* FindForm(Uint32 WindowId) {
  for (const auto& Form : ApplicationForms().Forms) {
    if (Form->Impl().Window->EventWindowId() == WindowId) return Form.get();
  }
  return nullptr;
}

void DispatchWindowEvent(const SDL_WindowEvent& Event) {
  TForm* Form = FindForm(Event.windowID);
  if (Form == nullptr) return;
  switch (Event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Form->Close();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // SDL lets go of the keys it saw held; this makes sure none stays held here.
      ReleaseKeyboard();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Form->Impl().Window->Repaint();
      break;
    default:
      break;
  }
}

// The held-keys record hears every key, whichever window SDL names.
void DispatchKeyUp(const SDL_KeyboardEvent& Event) {
  const TKeyCode Code = KeyCodeOfScancode(Event.keysym.scancode);
  ReleaseKey(Code);
  // SDL names the window that had the keyboard focus; with none, the key is nobody's.
  TForm* Form = FindForm(Event.windowID);
  if (Form == nullptr || !Form->OnKeyUp || Code == TKeyCode::None) return;
  uint16_t Key = KeyUpVirtualKey(Code, VirtualKeyOf(Code, TypedCharacterOf(Event.keysym)));
  Form->OnKeyUp(Form, Key, ShiftStateOf(Event.keysym));
}

// F11 and Alt+Enter switch the window to full screen and back, before the form sees
// anything: they belong to the window, not to the game.
void DispatchKeyDown(const SDL_KeyboardEvent& Event) {
  const TKeyCode Code = KeyCodeOfScancode(Event.keysym.scancode);
  PressKey(Code, VirtualKeyOf(Code, TypedCharacterOf(Event.keysym)));
  if (Event.repeat != 0 || !IsFullscreenToggle(Code, (Event.keysym.mod & KMOD_ALT) != 0)) return;
  TForm* Form = FindForm(Event.windowID);
  if (Form != nullptr) Form->Impl().Window->ToggleFullscreen();
}

void DispatchEvent(const SDL_Event& Event) {
  switch (Event.type) {
    case SDL_KEYDOWN:
      DispatchKeyDown(Event.key);
      break;
    case SDL_QUIT:
      NoteLostCompositor();
      if (ApplicationForms().MainForm != nullptr) ApplicationForms().MainForm->Close();
      break;
    case SDL_WINDOWEVENT:
      DispatchWindowEvent(Event.window);
      break;
    case SDL_KEYUP:
      DispatchKeyUp(Event.key);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      HandleGamepadEvent(Event);
      break;
    default:
      break;
  }
}

void ShowForm(TForm& Form) {
  Form.Impl().Window->Show();
  if (Form.Impl().Shown) return;
  Form.Impl().Shown = true;
  if (Form.OnShow) Form.OnShow(&Form);
}

// Waits for the next event or the next timer tick, whichever comes first, and handles
// every event that is waiting before the ticks that are due: timers come last, as on
// Windows, so input is never starved by a slow frame.
//
// On X11 the loop waits on the display connection itself: SDL_WaitEventTimeout reads the
// connection two or three times per call, each time a handful of system calls (about 30 per
// tick in all, a quarter of the running game's CPU). One pump per turn drains what the
// server has sent; with nothing waiting, the loop sleeps until the connection has more or a
// timer is due. Other sources (controllers) reach SDL outside the connection and are seen at
// the next pump: at the next tick, or within OtherSourcesUs when no timer runs. A signal
// ends the sleep at once.
void RunMessageLoop() {
  const auto& MainWindow = ApplicationForms().MainForm->Impl().Window;
  const int Connection = MainWindow ? MainWindow->DisplayConnectionFd() : -1;
  while (!ShouldStop()) {
    const std::optional<uint64_t> Wait = TimeToNextTick();
    SDL_Event Event;
    // With no timer running there is nothing to wake for but events; the bound only keeps
    // the wait finite.
    const uint64_t WaitUs = std::min<uint64_t>(Wait.value_or(MaxWaitUs), MaxWaitUs);
    if (Connection >= 0) {
      SDL_PumpEvents();
      bool Any = false;
      while (!ShouldStop() &&
             SDL_PeepEvents(&Event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        DispatchEvent(Event);
        Any = true;
      }
      const uint64_t SleepUs = Wait ? WaitUs : std::min(WaitUs, OtherSourcesUs);
      if (!Any && SleepUs > 0 && !ShouldStop()) {
        pollfd Socket{Connection, POLLIN, 0};
        const timespec Timeout{static_cast<time_t>(SleepUs / 1000000),
                               static_cast<long>(SleepUs % 1000000 * 1000)};
        ppoll(&Socket, 1, &Timeout, nullptr);
      }
    } else {
      // SDL waits in whole milliseconds: rounding up wakes at most a millisecond late (the
      // phase is kept), rounding down would spin.
      const uint64_t WaitMs = (WaitUs + 999) / 1000;
      const int Got = SDL_WaitEventTimeout(&Event, static_cast<int>(WaitMs));
      if (Got != 0) {
        DispatchEvent(Event);
        while (!ShouldStop() && SDL_PollEvent(&Event) != 0) DispatchEvent(Event);
      }
    }
    if (ShouldStop()) break;
    RunDueTimers(&ShouldStop);
  }
}

void DestroyForms() { DestroyAllForms(ApplicationForms()); }

}  // namespace

bool TApplication::Initialize(std::string& Error) {
  PrepareX11FaultHandlers();
  return InitializeSdlVideo(Error);
}

void TApplication::Run() {
  TFormList& State = ApplicationForms();
  if (State.MainForm != nullptr) {
    // A handler's exception still tears the forms down before it leaves Run.
    std::exception_ptr Failure;
    try {
      const auto& MainWindow = State.MainForm->Impl().Window;
      WatchX11Window(MainWindow ? MainWindow->NativeWindowId() : 0);
      ShowForm(*State.MainForm);
      RunMessageLoop();
    } catch (...) {
      Failure = std::current_exception();
    }
    DestroyForms();
    if (Failure) {
      QuitSdlVideo();
      std::rethrow_exception(Failure);
    }
  }
  QuitSdlVideo();
  if (OnEnded) OnEnded();
}

void TApplication::Terminate() { ApplicationForms().Terminated = true; }

std::string TApplication::ProgramFolder() const {
  // SDL answers with the separator at the end, and needs no subsystem for it.
  char* Folder = SDL_GetBasePath();
  if (Folder == nullptr) return {};
  std::string Result(Folder);
  SDL_free(Folder);
  return Result;
}

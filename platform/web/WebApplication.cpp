// The application in the browser: owns the forms, shows the main one, and runs the game (or
// the forms' timers) and key events from the browser's animation frames, which never block;
// the run ends when the main form closes.
#include "platform/Forms.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <exception>
#include <optional>
#include <utility>

#include "platform/FormList.h"
#include "platform/MessageTimers.h"
#include "platform/input/Actions.h"
#include "platform/input/KeyState.h"
#include "platform/web/FrameSteps.h"
#include "platform/web/WebCanvasWindow.h"
#include "platform/web/WebControllers.h"
#include "platform/web/WebFormImpl.h"
#include "platform/web/WebGameSteps.h"
#include "platform/web/WebKeys.h"
#include "platform/web/WebPad.h"
#include "platform/web/WebPage.h"

TApplication Application;

namespace {

// The browser's loop is set up and the run has not ended.
bool Running = false;

TWebGameSteps GameSteps;
// Made when the run starts, from GameSteps' interval.
std::optional<TFrameSteps> FrameClock;

bool ShouldStop() { return IsRunOver(ApplicationForms()); }

// Whether the browser has shown the page a controller: it sends gamepadconnected before
// navigator.getGamepads() lists one, so until then asking finds nothing.
EM_JS(void, WatchForControllers, (), {
  Module['mazeControllersSeen'] = false;
  window.addEventListener('gamepadconnected', function () {
    Module['mazeControllersSeen'] = true;
  });
});
EM_JS(int, ControllersSeen, (), { return Module['mazeControllersSeen'] ? 1 : 0; });

// The controllers with the standard mapping, six numbers each: the D-pad's up, down, left and
// right (1 when pressed), then the left stick's x and y. Returns how many were written.
EM_JS(int, ReadStandardControllers, (double* Out, int MaxControllers), {
  var pads = [];
  try {
    pads = navigator.getGamepads ? navigator.getGamepads() : [];
  } catch (error) {
    // A page the browser denies the controllers to plays with the keys alone.
  }
  var count = 0;
  for (var i = 0; pads && i < pads.length && count < MaxControllers; ++i) {
    var pad = pads[i];
    if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
    var at = (Out >> 3) + count * 6;
    for (var button = 12; button <= 15; ++button) {
      var state = pad.buttons[button];
      var pressed = state && (typeof state === 'object' ? state.pressed : state > 0.5);
      HEAPF64[at + button - 12] = pressed ? 1 : 0;
    }
    HEAPF64[at + 4] = Number(pad.axes[0]) || 0;
    HEAPF64[at + 5] = Number(pad.axes[1]) || 0;
    ++count;
  }
  // Found by a look without the event: a browser that sends none is read on every frame too.
  if (count > 0) Module['mazeControllersSeen'] = true;
  return count;
});

// Asking for the controllers on every animation frame cost the page a tenth of its CPU in
// Chromium while walking, and finds nothing before the browser shows the page one; until
// then a look once in this many frames (a second at 60 Hz) is for a browser that shows a
// controller without the event.
constexpr uint32_t UnseenLookFrames = 60;
uint32_t FramesSinceLook = 0;

// Plugging in and pulling out need no events: each turn reads what is there now.
void SampleControllers() {
  if (ControllersSeen() == 0 && ++FramesSinceLook < UnseenLookFrames) return;
  FramesSinceLook = 0;
  constexpr int MaxControllers = 8;
  constexpr size_t Fields = 6;
  std::array<double, MaxControllers * Fields> Raw{};
  const int Count = std::clamp(ReadStandardControllers(Raw.data(), MaxControllers), 0,
                               MaxControllers);
  std::array<TBrowserController, MaxControllers> Controllers{};
  for (int Index = 0; Index < Count; ++Index) {
    const double* Field = Raw.data() + static_cast<size_t>(Index) * Fields;
    Controllers[static_cast<size_t>(Index)] = TBrowserController{
        Field[0] != 0.0, Field[1] != 0.0, Field[2] != 0.0, Field[3] != 0.0, Field[4], Field[5]};
  }
  SetBrowserControllers(std::span(Controllers.data(), static_cast<size_t>(Count)));
}

EM_JS(int, PageIsFullscreen, (), {
  return (document.fullscreenElement || document.webkitFullscreenElement) ? 1 : 0;
});

EM_JS(void, TogglePageFullscreen, (), {
  if (Module['toggleFullscreen']) Module['toggleFullscreen']();
});

// Esc pressed in full screen is the browser's, to leave it: only a press and release that
// both come while the page is not in full screen reach the form.
bool EscapeArmed = false;

TShiftState ShiftStateOf(const EmscriptenKeyboardEvent& Event) {
  TShiftState Shift = 0;
  if (Event.shiftKey) Shift |= ShiftStateShift;
  if (Event.altKey) Shift |= ShiftStateAlt;
  if (Event.ctrlKey) Shift |= ShiftStateCtrl;
  return Shift;
}

void DestroyForms() { DestroyAllForms(ApplicationForms()); }

// What follows the loop where Run blocks: the forms go, then OnEnded. The animation frames
// stop at the next one, which finds the run over.
void EndRun() {
  Running = false;
  ReleaseKeyboard();
  ReleasePad();
  SetBrowserControllers({});
  DestroyForms();
  if (Application.OnEnded) Application.OnEnded();
  TellPageRunEnded();
}

// A handler's exception ends the run as it would end Run elsewhere, then goes on to the
// browser, which reports it.
template <class TAction>
void Guarded(TAction Action) {
  try {
    Action();
  } catch (...) {
    const std::exception_ptr Failure = std::current_exception();
    EndRun();
    std::rethrow_exception(Failure);
  }
}

// One animation frame: the updates that are due, then one render. Key events come between
// frames, from the browser, so they never overlap an update. Answers whether to go on.
EM_BOOL OnAnimationFrame(double TimeMs, void*) {
  if (!Running) return EM_FALSE;
  Guarded([TimeMs] {
    SampleControllers();
    if (FrameClock) {
      FrameClock->RunFrame(std::llround(TimeMs * 1000.0), GameSteps.Update, GameSteps.Render,
                           &ShouldStop);
    } else if (!ShouldStop()) {
      RunDueTimers(&ShouldStop);
    }
    if (ShouldStop()) EndRun();
  });
  return Running ? EM_TRUE : EM_FALSE;
}

bool PageIsVisible() {
  EmscriptenVisibilityChangeEvent Status{};
  return emscripten_get_visibility_status(&Status) == EMSCRIPTEN_RESULT_SUCCESS &&
         Status.hidden == EM_FALSE;
}

// A hidden page gets no animation frames (browsers stop them); shown again, its clock starts
// afresh, so the time away is not caught up.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent*, void*) {
  if (FrameClock) FrameClock->Restart();
  return EM_FALSE;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* Event, void*) {
  // Once the game has ended the keys are the page's again (its "Play again" button).
  if (!Running) return EM_FALSE;
  const TKeyCode Code = KeyCodeOfBrowserCode(Event->code);
  if (Code == TKeyCode::None) return EM_FALSE;
  PressKey(Code, VirtualKeyOf(Code, TypedCharacterOf(Event->key)));
  // F11 and Alt+Enter switch full screen, as on the desktop, and are not the game's.
  if (IsFullscreenToggle(Code, Event->altKey)) {
    if (!Event->repeat) TogglePageFullscreen();
    return EM_TRUE;
  }
  if (IsBoundTo(Code, TAction::EndGame) && !Event->repeat) EscapeArmed = PageIsFullscreen() == 0;
  // The page must not scroll or move focus with the keys the game reads.
  return EM_TRUE;
}

// A key's release as the form sees it, from the keyboard or the touch pad.
void DispatchKeyUp(TKeyCode Code, uint16_t VirtualKey, TShiftState Shift) {
  TFormList& State = ApplicationForms();
  if (!Running || State.MainForm == nullptr) return;
  TForm* Form = State.MainForm;
  Guarded([Form, Code, VirtualKey, Shift] {
    uint16_t Key = KeyUpVirtualKey(Code, VirtualKey);
    if (Form->OnKeyUp) Form->OnKeyUp(Form, Key, Shift);
    if (ShouldStop()) EndRun();
  });
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* Event, void*) {
  if (!Running) return EM_FALSE;
  const TKeyCode Code = KeyCodeOfBrowserCode(Event->code);
  if (Code == TKeyCode::None) return EM_FALSE;
  ReleaseKey(Code);
  if (IsBoundTo(Code, TAction::EndGame)) {
    const bool Armed = EscapeArmed && PageIsFullscreen() == 0;
    EscapeArmed = false;
    if (!Armed) return EM_TRUE;
  }
  DispatchKeyUp(Code, VirtualKeyOf(Code, TypedCharacterOf(Event->key)), ShiftStateOf(*Event));
  return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  // Keys released while the page has no focus send no key-up here.
  ReleaseKeyboard();
  return EM_FALSE;
}

}  // namespace

void PressPadKey(std::string_view Name, bool Down, bool Released) {
  if (!Running) return;
  const TKeyCode Code = KeyCodeOfBrowserCode(Name);
  if (Code == TKeyCode::None) return;
  HoldPadKey(Code, Down);
  if (!Down && Released) DispatchKeyUp(Code, VirtualKeyOf(Code, '\0'), 0);
}

bool TApplication::Initialize(std::string& Error) {
  if (!PageHasCanvas()) {
    Error = "the page has no canvas with the id \"canvas\"";
    return false;
  }
  const char* Target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(Target, nullptr, EM_TRUE, OnKeyDown);
  emscripten_set_keyup_callback(Target, nullptr, EM_TRUE, OnKeyUp);
  emscripten_set_blur_callback(Target, nullptr, EM_TRUE, OnBlur);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibilityChange);
  WatchForControllers();
  SetControllerReader(&ReadBrowserControllers);
  return true;
}

void TApplication::Run() {
  TFormList& State = ApplicationForms();
  if (Running) return;
  Guarded([&State] {
    if (State.MainForm != nullptr && !State.MainForm->Impl().Shown) {
      State.MainForm->Impl().Shown = true;
      if (State.MainForm->OnShow) State.MainForm->OnShow(State.MainForm);
    }
    if (ShouldStop()) {
      EndRun();
      return;
    }
    Running = true;
    if (GameSteps.IntervalMs > 0 && GameSteps.Update && GameSteps.Render)
      FrameClock.emplace(int64_t{GameSteps.IntervalMs} * 1000, MaxUpdatesPerFrame);
  });
  if (!Running) return;
  // The first picture is drawn at once rather than one animation frame later (up to a
  // frame's time at start-up); the display shows it at its next frame either way. The
  // page's clock is the one the animation frames are timed on. A hidden page waits for its
  // frames, as it would for any other.
  if (PageIsVisible() && !OnAnimationFrame(emscripten_get_now(), nullptr)) return;
  // The loop is the browser's: Run returns at once, the frames follow.
  emscripten_request_animation_frame_loop(OnAnimationFrame, nullptr);
}

void SetWebGameSteps(TWebGameSteps Steps) { GameSteps = std::move(Steps); }

void TApplication::Terminate() { ApplicationForms().Terminated = true; }

// The page's files sit in its own virtual file system, where ./tiles.bmp already is; there is
// no installed folder to fall back on.
std::string TApplication::ProgramFolder() const { return {}; }

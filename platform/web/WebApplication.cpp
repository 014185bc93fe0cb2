// The application in the browser: owns the forms, shows the main one, and runs its timers
// and key events from the browser's own loop, which never blocks; the run ends when the main
// form closes.
#include "platform/Forms.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/KeyState.h"
#include "platform/web/WebApplicationState.h"
#include "platform/web/WebCanvasWindow.h"
#include "platform/web/WebFormImpl.h"
#include "platform/web/WebKeys.h"
#include "platform/MessageTimers.h"

TApplication Application;

TApplicationState& ApplicationState() {
  static auto* State = new TApplicationState();
  return *State;
}

namespace {

// With no timer running the loop only looks for a closed form now and then.
constexpr uint64_t IdleWaitMs = 100;

// The browser's loop sleeps in whole milliseconds: round the wait up, so a turn does not
// come just before the tick is due.
int WaitMs() {
  const uint64_t Wait = TimeToNextTick().value_or(IdleWaitMs * 1000);
  return static_cast<int>(std::min<uint64_t>((Wait + 999) / 1000, IdleWaitMs));
}

bool ShouldStop() { return IsRunOver(ApplicationState()); }

TShiftState ShiftStateOf(const EmscriptenKeyboardEvent& Event) {
  TShiftState Shift = 0;
  if (Event.shiftKey) Shift |= ShiftStateShift;
  if (Event.altKey) Shift |= ShiftStateAlt;
  if (Event.ctrlKey) Shift |= ShiftStateCtrl;
  return Shift;
}

void DestroyForms() { DestroyAllForms(ApplicationState()); }

EM_JS(void, TellPageRunEnded, (), {
  if (Module['onRunEnded']) Module['onRunEnded']();
});

// What follows the loop where Run blocks: the forms go, then OnEnded.
void EndRun() {
  TApplicationState& State = ApplicationState();
  if (State.Running) emscripten_cancel_main_loop();
  State.Running = false;
  ReleaseBrowserKeys();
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

// One turn of the browser's loop: the ticks that are due, then sleep until the next one.
// Key events come between turns, from the browser, so they never overlap a tick.
void LoopTurn() {
  Guarded([] {
    if (!ShouldStop()) RunDueTimers(&ShouldStop);
    if (ShouldStop()) {
      EndRun();
      return;
    }
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, WaitMs());
  });
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* Event, void*) {
  const uint16_t Key = VirtualKeyOfBrowserKey(Event->code, Event->key);
  if (Key == 0) return EM_FALSE;
  SetBrowserKeyDown(Key, true);
  // The page must not scroll or move focus with the keys the game reads.
  return EM_TRUE;
}

EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* Event, void*) {
  const uint16_t Key = VirtualKeyOfBrowserKey(Event->code, Event->key);
  if (Key == 0) return EM_FALSE;
  SetBrowserKeyDown(Key, false);
  TApplicationState& State = ApplicationState();
  if (!State.Running || State.MainForm == nullptr) return EM_TRUE;
  TForm* Form = State.MainForm;
  Guarded([Form, Key, Event] {
    uint16_t Code = Key;
    if (Form->OnKeyUp) Form->OnKeyUp(Form, Code, ShiftStateOf(*Event));
    if (ShouldStop()) EndRun();
  });
  return EM_TRUE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
  // Keys released while the page has no focus send no key-up here.
  ReleaseBrowserKeys();
  return EM_FALSE;
}

bool ReadBrowserKey(int32_t VirtualKey) { return IsBrowserKeyDown(VirtualKey); }

}  // namespace

bool TApplication::Initialize(std::string& Error) {
  if (!PageHasCanvas()) {
    Error = "the page has no canvas with the id \"canvas\"";
    return false;
  }
  const char* Target = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(Target, nullptr, EM_TRUE, OnKeyDown);
  emscripten_set_keyup_callback(Target, nullptr, EM_TRUE, OnKeyUp);
  emscripten_set_blur_callback(Target, nullptr, EM_TRUE, OnBlur);
  SetKeyboardReader(ReadBrowserKey);
  return true;
}

void TApplication::AdoptForm(std::unique_ptr<TForm> Form) {
  if (!Form) return;
  TApplicationState& State = ApplicationState();
  if (State.MainForm == nullptr) State.MainForm = Form.get();
  State.Forms.push_back(std::move(Form));
}

void TApplication::Run() {
  TApplicationState& State = ApplicationState();
  if (State.Running) return;
  Guarded([&State] {
    if (State.MainForm != nullptr && !State.MainForm->Impl().Shown) {
      State.MainForm->Impl().Shown = true;
      if (State.MainForm->OnShow) State.MainForm->OnShow(State.MainForm);
    }
    if (ShouldStop()) {
      EndRun();
      return;
    }
    State.Running = true;
    // The loop is the browser's: Run returns at once, the turns follow from timeouts.
    emscripten_set_main_loop(LoopTurn, 0, EM_FALSE);
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, WaitMs());
  });
}

void TApplication::Terminate() { ApplicationState().Terminated = true; }

// The page's files sit in its own virtual file system, where ./tiles.bmp already is; there is
// no installed folder to fall back on.
std::string TApplication::ProgramFolder() const { return {}; }

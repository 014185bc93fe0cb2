// The application over Win32: owns the forms, shows the main one and runs the message loop
// until the main form closes.
#include "platform/Forms.h"

#include <mmsystem.h>

#include <exception>
#include <string>
#include <utility>

#include "platform/FormList.h"
#include "platform/win32/Win32FormImpl.h"
#include "platform/win32/Win32HandlerFailure.h"
#include "platform/win32/Win32Timers.h"

TApplication Application;

namespace {

// An exception from a handler, kept until the message loop returns: it may not unwind through
// the system's frames.
std::exception_ptr Failure;

bool ShouldStop() { return IsRunOver(ApplicationForms()); }

void ShowForm(TForm& Form) {
  ShowWindow(Form.Handle(), SW_SHOW);
  UpdateWindow(Form.Handle());
  if (Form.Impl().Shown) return;
  Form.Impl().Shown = true;
  if (Form.OnShow) Form.OnShow(&Form);
}

// Windows rounds timer periods up to its clock tick (15.6 ms unless someone asks for finer),
// which would turn the 10 ms timer into 64 ticks a second; the finer tick is asked for only
// while the loop runs.
class TFineTimerResolution {
public:
  TFineTimerResolution() : FRaised(timeBeginPeriod(1) == TIMERR_NOERROR) {}
  ~TFineTimerResolution() {
    if (FRaised) timeEndPeriod(1);
  }
  TFineTimerResolution(const TFineTimerResolution&) = delete;
  TFineTimerResolution& operator=(const TFineTimerResolution&) = delete;

private:
  bool FRaised;
};

// WM_TIMER comes only when no other message waits, so input goes first and a slow tick
// delays the next one instead of queueing it.
void RunMessageLoop() {
  const TFineTimerResolution Resolution;
  SyncTimers();
  MSG Message{};
  while (!ShouldStop() && GetMessageW(&Message, nullptr, 0, 0) > 0) {
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
    SyncTimers();
  }
  StopTimers();
  // A quit posted before the loop ran (a close from the show event) must not end the next.
  while (PeekMessageW(&Message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0) {
  }
}

void DestroyForms() { DestroyAllForms(ApplicationForms()); }

}  // namespace

void FailApplication(std::exception_ptr HandlerFailure) {
  if (!Failure) Failure = std::move(HandlerFailure);
  ApplicationForms().Terminated = true;
  PostQuitMessage(0);
}

bool TApplication::Initialize(std::string&) { return true; }

void TApplication::Run() {
  TFormList& State = ApplicationForms();
  if (State.MainForm == nullptr) {
    if (OnEnded) OnEnded();
    return;
  }
  try {
    ShowForm(*State.MainForm);
    RunMessageLoop();
  } catch (...) {
    if (!Failure) Failure = std::current_exception();
  }
  DestroyForms();
  if (Failure) std::rethrow_exception(std::exchange(Failure, nullptr));
  if (OnEnded) OnEnded();
}

void TApplication::Terminate() {
  ApplicationForms().Terminated = true;
  PostQuitMessage(0);
}

std::string TApplication::ProgramFolder() const {
  std::string Path(260, '\0');
  while (true) {
    const DWORD Length =
        GetModuleFileNameA(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
    if (Length == 0) return {};
    // A full buffer means the name was cut short: try again with more room.
    if (Length < Path.size()) {
      Path.resize(Length);
      break;
    }
    Path.resize(Path.size() * 2);
  }
  const size_t Separator = Path.find_last_of("\\/");
  return Separator == std::string::npos ? std::string() : Path.substr(0, Separator + 1);
}

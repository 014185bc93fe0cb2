// The form over an SDL window.
#include "platform/Forms.h"

#include "platform/FormList.h"
#include "platform/sdl/SdlFormImpl.h"
#include "platform/MessageTimers.h"

namespace {
// Until a derived form sets its bounds.
constexpr RECT DefaultOuter{0, 0, 320, 240};
}  // namespace

TForm::TForm() : FImpl(std::make_unique<TImpl>()) {
  FImpl->Window = std::make_unique<TSdlWindow>("", DefaultOuter);
}

TForm::~TForm() { UnregisterTimersOf(this); }

HWND TForm::Handle() const { return FImpl->Window.get(); }

void TForm::SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  FImpl->Window->MoveOuter(Left, Top, Width, Height);
}

void TForm::SetCaption(const std::string& Caption) { FImpl->Window->SetCaption(Caption); }

void TForm::SetIcon(std::span<const uint32_t> Pixels, int32_t Width, int32_t Height) {
  FImpl->Window->SetIcon(Pixels, Width, Height);
}

void TForm::Close() {
  FImpl->Closed = true;
  // The main form's window stays until the application destroys it: its destroy event
  // still needs it. Any other form is only hidden.
  if (ApplicationForms().MainForm != this) FImpl->Window->Hide();
}

// The form over the page's canvas.
#include "platform/Forms.h"

#include "platform/web/WebFormImpl.h"
#include "platform/MessageTimers.h"

TForm::TForm() : FImpl(std::make_unique<TImpl>()) {
  FImpl->Window = std::make_unique<TWebCanvasWindow>();
}

TForm::~TForm() { UnregisterTimersOf(this); }

HWND TForm::Handle() const { return FImpl->Window.get(); }

void TForm::SetBounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  FImpl->Window->MoveOuter(Left, Top, Width, Height);
}

// The page has its own title; a canvas has no caption to show.
void TForm::SetCaption(const std::string&) {}

// The page's own icon stands for the game in the browser.
void TForm::SetIcon(std::span<const uint32_t>, int32_t, int32_t) {}

void TForm::Close() { FImpl->Closed = true; }

// Keeps X protocol errors that only mean "that window is already gone" from ending the game.
#include "platform/sdl/SdlX11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {
XErrorHandler PreviousHandler = nullptr;

// SDL posts events to its own window (wake-ups, window-manager messages); one still in
// flight when the window is destroyed at shut-down comes back as BadWindow, and Xlib's
// default handler would then end the process with status 1 after a clean exit.
int IgnoreSendToVanishedWindow(Display* Connection, XErrorEvent* Error) {
  if (Error->error_code == BadWindow && Error->request_code == X_SendEvent) return 0;
  return PreviousHandler != nullptr ? PreviousHandler(Connection, Error) : 0;
}
}  // namespace

void FilterVanishedWindowErrors() {
  const XErrorHandler Current = XSetErrorHandler(&IgnoreSendToVanishedWindow);
  if (Current != &IgnoreSendToVanishedWindow) PreviousHandler = Current;
}

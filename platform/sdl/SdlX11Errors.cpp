// The X faults the game meets while it runs, each ended with one line of the game's own
// instead of Xlib's report and exit.
#include "platform/sdl/SdlX11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <string>

#include "platform/DisplayFault.h"

namespace {
XErrorHandler PreviousHandler = nullptr;
XErrorHandler XlibHandler = nullptr;
uint64_t Watched = 0;
bool Destroyed = false;

// SDL posts events to its own window (wake-ups, window-manager messages); one still in
// flight when the window is destroyed at shut-down comes back as BadWindow, and Xlib's
// default handler would then end the process with status 1 after a clean exit. A window
// another program destroyed fails every later request naming it (SDL's input requests, the
// frames put into it, on either connection): the first one tells the loop to end the game,
// and the rest, down to the teardown's own, are expected.
bool IsExpected(const XErrorEvent& Error) {
  if (Error.error_code == BadWindow && Error.request_code == X_SendEvent) return true;
  const bool WindowGone = Error.error_code == BadWindow || Error.error_code == BadDrawable;
  if (WindowGone && Watched != 0 && Error.resourceid == Watched) {
    Destroyed = true;
    return true;
  }
  // What follows from the window being gone, whatever it names: SDL asks for its parent, gets
  // none and uses what it held (0 or an old id); a context made on it as it went was never
  // made, so freeing it fails (seen when the window goes as the frames are set up).
  if (Destroyed && (WindowGone || Error.error_code == BadGC)) return true;
  return false;
}

// In front of SDL's handler while the display is open.
int FilterErrors(Display* Connection, XErrorEvent* Error) {
  if (IsExpected(*Error)) return 0;
  return PreviousHandler != nullptr ? PreviousHandler(Connection, Error) : 0;
}

// What SDL hands errors on to, and puts back when it closes its display: the errors of the
// teardown's last requests arrive only then (the window's destruction among them).
int FilterBeforeXlib(Display* Connection, XErrorEvent* Error) {
  if (IsExpected(*Error)) return 0;
  return XlibHandler != nullptr ? XlibHandler(Connection, Error) : 0;
}

// Xlib calls this when the connection breaks (the server ended or closed it) and ends the
// process if it returns; the display cannot be used again, not even to close the window.
int EndOnLostConnection(Display* Connection) {
  const char* Name = Connection != nullptr ? XDisplayString(Connection) : nullptr;
  EndForLostDisplay(std::string("the connection to the display \"") +
                    (Name != nullptr ? Name : "") + "\" was lost (the X server closed it or ended)");
}
}  // namespace

void PrepareX11FaultHandlers() {
  const XErrorHandler Current = XSetErrorHandler(&FilterBeforeXlib);
  if (Current != &FilterBeforeXlib && Current != &FilterErrors) XlibHandler = Current;
  XSetIOErrorHandler(&EndOnLostConnection);
}

void InstallX11FaultHandlers() {
  const XErrorHandler Current = XSetErrorHandler(&FilterErrors);
  if (Current != &FilterErrors) PreviousHandler = Current;
  XSetIOErrorHandler(&EndOnLostConnection);
}

void WatchX11Window(uint64_t Window) {
  Watched = Window;
  Destroyed = false;
}

bool X11WindowDestroyed() { return Destroyed; }

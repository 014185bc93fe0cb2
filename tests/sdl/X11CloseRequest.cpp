// The close-box message, sent with Xlib; apart because Xlib's headers bring many macros.
#include "tests/sdl/X11CloseRequest.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

bool SendCloseRequest(uint64_t WindowId) {
  Display* Connection = nullptr;
  // The server may refuse a connection for a moment right after another client left.
  for (int Attempt = 0; Attempt < 20 && Connection == nullptr; ++Attempt) {
    Connection = XOpenDisplay(nullptr);
    if (Connection == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (Connection == nullptr) return false;
  XEvent Event{};
  Event.xclient.type = ClientMessage;
  Event.xclient.window = static_cast<Window>(WindowId);
  Event.xclient.message_type = XInternAtom(Connection, "WM_PROTOCOLS", False);
  Event.xclient.format = 32;
  Event.xclient.data.l[0] = static_cast<long>(XInternAtom(Connection, "WM_DELETE_WINDOW", False));
  Event.xclient.data.l[1] = CurrentTime;
  const Status Sent =
      XSendEvent(Connection, static_cast<Window>(WindowId), False, NoEventMask, &Event);
  XSync(Connection, False);
  XCloseDisplay(Connection);
  return Sent != 0;
}

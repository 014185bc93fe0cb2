// Test helper: asks a window to close the way a window manager's close box does, with a
// WM_DELETE_WINDOW message (xdotool can only destroy or kill a window).
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {
bool Failed = false;

// A window gone before the message arrives is a failed check, not a crash of the helper.
int ReportError(Display*, XErrorEvent* Error) {
  std::fprintf(stderr, "send-close: X error %d\n", static_cast<int>(Error->error_code));
  Failed = true;
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: send-close WINDOW_ID\n");
    return 2;
  }
  char* End = nullptr;
  const unsigned long Target = std::strtoul(argv[1], &End, 0);
  if (End == argv[1] || *End != '\0') {
    std::fprintf(stderr, "send-close: '%s' is not a window id\n", argv[1]);
    return 2;
  }
  Display* Connection = XOpenDisplay(nullptr);
  if (Connection == nullptr) {
    std::fprintf(stderr, "send-close: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ReportError);
  XEvent Event{};
  Event.xclient.type = ClientMessage;
  Event.xclient.window = Target;
  Event.xclient.message_type = XInternAtom(Connection, "WM_PROTOCOLS", False);
  Event.xclient.format = 32;
  Event.xclient.data.l[0] = static_cast<long>(XInternAtom(Connection, "WM_DELETE_WINDOW", False));
  Event.xclient.data.l[1] = CurrentTime;
  XSendEvent(Connection, Target, False, NoEventMask, &Event);
  XSync(Connection, False);
  XCloseDisplay(Connection);
  return Failed ? 1 : 0;
}

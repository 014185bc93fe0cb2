// A settings daemon and xrdb, played on the test's X server.
#include "tests/sdl/X11DesktopSettings.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Each class here keeps its own Xlib connection in a TImpl: the constructor opens it and makes any
// changes on the server, and the destructor undoes them and closes it. When XOpenDisplay fails,
// the constructor reports nothing and leaves Connection null, which the destructor takes as
// nothing to undo.
struct TServerHold::TImpl {
  Display* Connection = nullptr;
};

TServerHold::TServerHold() : FImpl(std::make_unique<TImpl>()) {
  FImpl->Connection = XOpenDisplay(nullptr);
}

TServerHold::~TServerHold() {
  if (FImpl->Connection != nullptr) XCloseDisplay(FImpl->Connection);
}

struct TSettingsDaemon::TImpl {
  Display* Connection = nullptr;
  Window Owner = 0;
};

TSettingsDaemon::TSettingsDaemon(const std::vector<uint8_t>& Settings)
    : FImpl(std::make_unique<TImpl>()) {
  Display* Connection = XOpenDisplay(nullptr);
  if (Connection == nullptr) return;
  FImpl->Connection = Connection;
  // A 1 x 1 window that is never mapped; it exists to own the selection and carry the settings
  // property.
  FImpl->Owner =
      XCreateSimpleWindow(Connection, DefaultRootWindow(Connection), 0, 0, 1, 1, 0, 0, 0);
  const Atom SettingsAtom = XInternAtom(Connection, "_XSETTINGS_SETTINGS", False);
  XChangeProperty(Connection, FImpl->Owner, SettingsAtom, SettingsAtom, 8, PropModeReplace,
                  Settings.data(), static_cast<int>(Settings.size()));
  // The property is already in place, so a client that finds this owner can read the settings at
  // once.
  XSetSelectionOwner(Connection, XInternAtom(Connection, "_XSETTINGS_S0", False), FImpl->Owner,
                     CurrentTime);
  // Waits until the server has handled the requests, so another connection sees them once the
  // constructor returns.
  XSync(Connection, False);
}

TSettingsDaemon::~TSettingsDaemon() {
  if (FImpl->Connection == nullptr) return;
  // The selection goes with its owner's window.
  XDestroyWindow(FImpl->Connection, FImpl->Owner);
  XCloseDisplay(FImpl->Connection);
}

struct TResourceDatabase::TImpl {
  Display* Connection = nullptr;
  std::string Old;
  // Tells an absent property from an empty one, which Old alone cannot.
  bool HadOld = false;
};

TResourceDatabase::TResourceDatabase(const std::string& Text)
    : FImpl(std::make_unique<TImpl>()) {
  Display* Connection = XOpenDisplay(nullptr);
  if (Connection == nullptr) return;
  FImpl->Connection = Connection;
  const Window Root = DefaultRootWindow(Connection);
  Atom Type = None;
  int Format = 0;
  unsigned long Items = 0;
  unsigned long After = 0;
  unsigned char* Old = nullptr;
  // The length counts 32-bit units, so up to 4 MiB are read; a missing property still gives
  // Success, but with Old null.
  if (XGetWindowProperty(Connection, Root, XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING,
                         &Type, &Format, &Items, &After, &Old) == Success &&
      Old != nullptr) {
    FImpl->Old = std::string(reinterpret_cast<char*>(Old), Items);
    FImpl->HadOld = true;
    XFree(Old);
  }
  XChangeProperty(Connection, Root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Text.data()),
                  static_cast<int>(Text.size()));
  XSync(Connection, False);
}

TResourceDatabase::~TResourceDatabase() {
  Display* Connection = FImpl->Connection;
  if (Connection == nullptr) return;
  const Window Root = DefaultRootWindow(Connection);
  if (FImpl->HadOld) {
    XChangeProperty(Connection, Root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(FImpl->Old.data()),
                    static_cast<int>(FImpl->Old.size()));
  } else {
    XDeleteProperty(Connection, Root, XA_RESOURCE_MANAGER);
  }
  // Also sends the request queued above, so no XSync is needed.
  XCloseDisplay(Connection);
}

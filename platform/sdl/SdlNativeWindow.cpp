// The X11 id of an SDL window, its display and its connection, its Wayland surface, and its
// destruction, apart because the system window header brings X11's macros.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
#include <wayland-client-core.h>
#endif

#include "platform/sdl/SdlX11Errors.h"

namespace {
// SDL hides a window before it destroys it, and on X11 then waits for the server's
// UnmapNotify. When another program has destroyed the window, SDL's "is it mapped" query
// fails, may read as mapped, and the wait never ends (the game hung at exit under a window
// manager, 1 run in 4). An UnmapNotify of our own at the head of SDL's queue ends that wait
// at once; when SDL does not wait, it is dropped with the connection.
void EndSdlWaitForUnmap(SDL_Window* Window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (SDL_GetWindowWMInfo(Window, &Info) != SDL_TRUE || Info.subsystem != SDL_SYSWM_X11 ||
      Info.info.x11.display == nullptr)
    return;
  XEvent Event{};
  Event.xunmap.type = UnmapNotify;
  Event.xunmap.send_event = True;
  Event.xunmap.display = Info.info.x11.display;
  Event.xunmap.event = Info.info.x11.window;
  Event.xunmap.window = Info.info.x11.window;
  XPutBackEvent(Info.info.x11.display, &Event);
#else
  (void)Window;
#endif
}
}  // namespace

void TSdlWindow::TWindowDeleter::operator()(SDL_Window* Window) const {
  if (X11WindowDestroyed()) EndSdlWaitForUnmap(Window);
  SDL_DestroyWindow(Window);
}

// Asks SDL for the window's system information and hands out its X11 details, with 0, -1 or an
// empty string when the query fails or the driver is not X11.
uint64_t TSdlWindow::NativeWindowId() const {
  SDL_SysWMinfo Info;
  // SDL reads the version to learn which structure layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&Info.version);
  if (SDL_GetWindowWMInfo(FWindow.get(), &Info) != SDL_TRUE) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (Info.subsystem == SDL_SYSWM_X11) return static_cast<uint64_t>(Info.info.x11.window);
#endif
  return 0;
}

int TSdlWindow::DisplayConnectionFd() const {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (SDL_GetWindowWMInfo(FWindow.get(), &Info) != SDL_TRUE) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  // The info member is a union: its x11 part means something only under this subsystem.
  if (Info.subsystem == SDL_SYSWM_X11 && Info.info.x11.display != nullptr)
    return ConnectionNumber(Info.info.x11.display);
#endif
  return -1;
}

bool TSdlWindow::CompositorConnectionLost() const {
  wl_display* Display = nullptr;
  wl_surface* Surface = nullptr;
  if (!WaylandTarget(Display, Surface)) return false;
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  return wl_display_get_error(Display) != 0;
#else
  return false;
#endif
}

bool TSdlWindow::WaylandTarget(wl_display*& Display, wl_surface*& Surface) const {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (SDL_GetWindowWMInfo(FWindow.get(), &Info) != SDL_TRUE) return false;
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
  if (Info.subsystem == SDL_SYSWM_WAYLAND && Info.info.wl.display != nullptr &&
      Info.info.wl.surface != nullptr) {
    Display = Info.info.wl.display;
    Surface = Info.info.wl.surface;
    return true;
  }
#endif
  (void)Display;
  (void)Surface;
  return false;
}

std::string TSdlWindow::DisplayName() const {
  SDL_SysWMinfo Info;
  SDL_VERSION(&Info.version);
  if (SDL_GetWindowWMInfo(FWindow.get(), &Info) != SDL_TRUE) return {};
#if defined(SDL_VIDEO_DRIVER_X11)
  if (Info.subsystem == SDL_SYSWM_X11 && Info.info.x11.display != nullptr) {
    const char* Name = XDisplayString(Info.info.x11.display);
    return Name != nullptr ? Name : "";
  }
#endif
  return {};
}

// The X11 id of an SDL window, its display and its connection, apart because the system window
// header brings X11's macros.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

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

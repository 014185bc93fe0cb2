// SDL's video subsystem, with its controllers read into the held-keys record while it is up.
#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/input/KeyState.h"
#include "platform/sdl/SdlGamepad.h"
#include "platform/sdl/SdlX11Errors.h"
#include "platform/sdl/WaylandProbe.h"

namespace {
bool VideoUp = false;

// SDL falls back on drivers that draw nowhere when no display can be opened; a player
// would see nothing, so they count only when asked for by name.
bool IsHeadlessDriverNotAskedFor() {
  const char* Driver = SDL_GetCurrentVideoDriver();
  if (Driver == nullptr) return true;
  if (std::strcmp(Driver, "offscreen") != 0 && std::strcmp(Driver, "dummy") != 0) return false;
  const char* Asked = std::getenv("SDL_VIDEODRIVER");
  return Asked == nullptr || std::strstr(Asked, Driver) == nullptr;
}

constexpr int32_t DisplayAttempts = 10;
constexpr Uint32 DisplayRetryDelayMs = 50;

bool IsSet(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value != nullptr && Value[0] != '\0';
}

bool IsDisplayNamed() { return IsSet("DISPLAY"); }

constexpr char NoDisplayMessage[] =
    "no X11 or Wayland display is available (is DISPLAY set?)";

std::string DisplayFailure(const char* Reason) {
  if (!IsDisplayNamed()) return Reason;
  return std::string("the X display \"") + std::getenv("DISPLAY") + "\" cannot be opened (" +
         Reason + ")";
}

bool IsDriverAskedFor(const char* Name) {
  const char* Asked = std::getenv("SDL_VIDEODRIVER");
  return Asked != nullptr && std::strstr(Asked, Name) != nullptr;
}

// SDL tries X11 first, then Wayland: Wayland is reached unless X11 alone is named.
bool MayTryWayland() {
  if (IsSet("SDL_VIDEODRIVER")) return IsDriverAskedFor("wayland");
  return IsSet("WAYLAND_DISPLAY") || !IsSet("DISPLAY");
}

// A compositor without a seat would crash SDL's Wayland set-up (and could never deliver a
// key): with an X display beside it SDL is kept to X11, else it is refused here.
bool KeepOffSeatlessCompositor(std::string& Error) {
  if (!MayTryWayland()) return true;
  std::string Name;
  if (ProbeWaylandCompositor(Name) != TWaylandCompositor::NoSeat) return true;
  if (IsSet("DISPLAY") && !IsDriverAskedFor("wayland")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return true;
  }
  Error = "the Wayland compositor \"" + Name +
          "\" offers no seat (no keyboard or pointer), and SDL's Wayland driver cannot start "
          "without one";
  return false;
}

bool TryOpenDisplay(std::string& Error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Error = DisplayFailure(SDL_GetError());
    return false;
  }
  if (IsHeadlessDriverNotAskedFor()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Error = DisplayFailure(NoDisplayMessage);
    return false;
  }
  return true;
}
}  // namespace

bool InitializeSdlVideo(std::string& Error) {
  if (VideoUp) return true;
  // With nothing named there is nothing to open, and probing anyway lets the Wayland
  // client library print its own complaint on stderr beside ours.
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER")) {
    Error = NoDisplayMessage;
    return false;
  }
  // An X display alone is named: probing Wayland too would only add the Wayland client
  // library's own complaint on stderr when the X display fails.
  if (IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (!KeepOffSeatlessCompositor(Error)) return false;
  for (int32_t Attempt = 1;; ++Attempt) {
    if (TryOpenDisplay(Error)) break;
    // An X server that has just seen many clients come and go (Xvfb under test tools)
    // refuses a connection now and then; a display that is named gets a few more tries.
    if (Attempt == DisplayAttempts || !IsDisplayNamed()) return false;
    SDL_Delay(DisplayRetryDelayMs);
  }
  VideoUp = true;
  if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    InstallX11FaultHandlers();
    // The window surface is then the display's own (shared memory): SDL's default would
    // route every present through a GL renderer, which under a software GL costs
    // milliseconds of threads per frame against microseconds. SDL reads the hint at the
    // first window surface. Wayland has no surface of its own in SDL: there our own wl_shm
    // buffers carry the frames, and SDL's GL texture only where they cannot be made.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  OpenGamepads();
  SetControllerReader(&ReadSdlControllers);
  return true;
}

void QuitSdlVideo() {
  SetControllerReader(nullptr);
  // The window's keys go with it.
  ReleaseKeyboard();
  if (!VideoUp) return;
  VideoUp = false;
  CloseGamepads();
  SDL_Quit();
}

// The compositor's globals, read on a connection of our own that lives for one round trip.
#include "platform/sdl/WaylandProbe.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Decides whether a compositor is usable by listening for wl_seat among the globals it announces.
// The listener sets a bool on the prober's stack during the round trip, and the result is chosen
// from it afterwards. The deleters release the proxy and the connection on every return path.
struct TDisplayCloser {
  void operator()(wl_display* Display) const { wl_display_disconnect(Display); }
};
struct TRegistryDestroyer {
  void operator()(wl_registry* Registry) const { wl_registry_destroy(Registry); }
};

void NoteGlobal(void* Data, wl_registry*, uint32_t, const char* Interface, uint32_t) {
  if (std::strcmp(Interface, wl_seat_interface.name) == 0) *static_cast<bool*>(Data) = true;
}

// Needed although it does nothing: libwayland aborts on an event whose listener entry is null.
void IgnoreGlobalRemoved(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener RegistryListener{&NoteGlobal, &IgnoreGlobalRemoved};

}  // namespace

TWaylandCompositor ProbeWaylandCompositor(std::string& Name) {
  const char* Named = std::getenv("WAYLAND_DISPLAY");
  Name = Named != nullptr && Named[0] != '\0' ? Named : "wayland-0";
  const std::unique_ptr<wl_display, TDisplayCloser> Display(wl_display_connect(nullptr));
  if (!Display) return TWaylandCompositor::Absent;
  // Declared after Display so that it is destroyed first, while its connection is still open.
  const std::unique_ptr<wl_registry, TRegistryDestroyer> Registry(
      wl_display_get_registry(Display.get()));
  bool HasSeat = false;
  if (!Registry ||
      wl_registry_add_listener(Registry.get(), &RegistryListener, &HasSeat) != 0 ||
      wl_display_roundtrip(Display.get()) < 0)
    return TWaylandCompositor::Absent;
  return HasSeat ? TWaylandCompositor::Usable : TWaylandCompositor::NoSeat;
}

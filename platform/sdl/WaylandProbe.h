// A look at the Wayland compositor SDL would connect to, before SDL does: SDL 2.26's Wayland
// driver dereferences a null pointer in its video set-up when the compositor offers no seat
// (weston's headless backend offers none), so such a compositor is refused first.
#pragma once

#include <string>

enum class TWaylandCompositor {
  Absent,   // no compositor answers at WAYLAND_DISPLAY (or wayland-0)
  NoSeat,   // it answers, but offers no wl_seat: no keyboard can ever reach a window
  Usable,
};

// Connects to the compositor (WAYLAND_DISPLAY, else wayland-0, in XDG_RUNTIME_DIR), lists
// its globals and disconnects. Name is set to the socket's name as the user would know it.
TWaylandCompositor ProbeWaylandCompositor(std::string& Name);

// Frames in memory shared with the Wayland compositor, attached to a window's wl_surface by us:
// SDL 2.26 has no software window surface on Wayland, and its GL texture costs a software GL's
// upload and draw every frame where there is no GPU.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/ChangedRows.h"

struct wl_display;
struct wl_surface;

class TWaylandSharedFrames {
public:
  // Count (1 or 2) XRGB8888 buffers of Width x Height buffer pixels for Surface, made from one
  // memfd on an event queue of their own, so that SDL's dispatch never sees their events.
  // Null when the compositor offers no wl_shm or no XRGB8888, or anything fails.
  static std::unique_ptr<TWaylandSharedFrames> Create(wl_display* Display, wl_surface* Surface,
                                                      int32_t Width, int32_t Height,
                                                      int Count = 2);
  ~TWaylandSharedFrames();
  TWaylandSharedFrames(const TWaylandSharedFrames&) = delete;
  TWaylandSharedFrames& operator=(const TWaylandSharedFrames&) = delete;

  int32_t Width() const;
  int32_t Height() const;
  int32_t Pitch() const;
  // Pixels of buffer Index (0 up to Count - 1), Pitch() pixels apart; write only a buffer
  // TakeReleased gave.
  uint32_t* Pixels(int Index) const;
  // A buffer the compositor does not hold, to be written and shown: waits up to TimeoutMs for
  // the compositor to release one. -1 when none is released by then, or the connection failed.
  int TakeReleased(int TimeoutMs);
  // Attaches buffer Index to the surface, damages the rows Bands name (buffer rows), commits
  // and flushes. False, with nothing sent, for rows outside the buffer or a failed connection.
  bool Show(int Index, std::span<const TRowBand> Bands);

private:
  struct TImpl;
  explicit TWaylandSharedFrames(std::unique_ptr<TImpl> Impl);
  size_t BufferIndex(int Index) const;
  std::unique_ptr<TImpl> F;
};

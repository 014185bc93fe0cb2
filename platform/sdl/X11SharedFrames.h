// Two frames in memory shared with the X server, shown in a window without waiting for the
// server to copy them: a frame is written again only once the server has said it read it,
// and by then (a frame later) it has long done so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/FrameFit.h"

class TX11SharedFrames {
public:
  // Count (1 or 2) Width x Height frames for the window Window of the display DisplayName, on
  // a connection of their own. Null when the display cannot share memory with this process
  // (a remote display, no MIT-SHM extension), its visual is not 32-bit X8R8G8B8, or anything
  // fails.
  static std::unique_ptr<TX11SharedFrames> Create(const std::string& DisplayName, uint64_t Window,
                                                  int32_t Width, int32_t Height,
                                                  int Count = 2);
  ~TX11SharedFrames();
  TX11SharedFrames(const TX11SharedFrames&) = delete;
  TX11SharedFrames& operator=(const TX11SharedFrames&) = delete;

  int32_t Width() const;
  int32_t Height() const;
  // Pixels of frame Index (0 up to Count - 1), Pitch() pixels apart.
  uint32_t* Pixels(int Index) const;
  int32_t Pitch() const;
  // Waits until the server has read every showing of frame Index, so that it may be written.
  void WaitUntilRead(int Index);
  // Shows the rects Rects name of frame Index, the frame's top-left corner at (Left, Top) of
  // the window; the rest of the window stays as it is. Returns without waiting; false, with
  // nothing put, for a rect that is empty or reaches outside the frame.
  bool ShowRects(int Index, int32_t Left, int32_t Top, std::span<const TFrameRect> Rects);
  // Blackens the window around Place, the rect the frame is shown in.
  void FillBorder(int32_t ClientWidth, int32_t ClientHeight, const TFrameRect& Place);

private:
  struct TImpl;
  explicit TX11SharedFrames(std::unique_ptr<TImpl> Impl);
  // Index as a frame there is: 0 unless there are two and it is 1.
  size_t FrameIndex(int Index) const;
  std::unique_ptr<TImpl> F;
};

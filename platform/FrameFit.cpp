// Where a presented frame goes in a client area of another size.
#include "platform/FrameFit.h"

#include <algorithm>

// Places a frame using integer arithmetic alone. FitFrame picks the rectangle; WholeScaleOf and
// BorderRects work back from it, so they need the same sizes it was computed from. No state is
// kept between calls.
TFrameRect FitFrame(int32_t ClientWidth, int32_t ClientHeight, int32_t FrameWidth,
                    int32_t FrameHeight) {
  if (ClientWidth <= 0 || ClientHeight <= 0 || FrameWidth <= 0 || FrameHeight <= 0) return {};
  // Both divisions round down and the tighter axis decides: 640x480 in 1920x1080 gives min(3, 2) =
  // 2, so 1280x960 at (320, 60).
  const int64_t Scale = std::min(ClientWidth / FrameWidth, ClientHeight / FrameHeight);
  int64_t Width = 0, Height = 0;
  if (Scale >= 1) {
    Width = FrameWidth * Scale;
    Height = FrameHeight * Scale;
  } else if (int64_t{ClientWidth} * FrameHeight <= int64_t{ClientHeight} * FrameWidth) {
    // The width limits: the height follows the frame's shape, rounded down, at least 1.
    Width = ClientWidth;
    Height = std::max<int64_t>(int64_t{FrameHeight} * ClientWidth / FrameWidth, 1);
  } else {
    Height = ClientHeight;
    Width = std::max<int64_t>(int64_t{FrameWidth} * ClientHeight / FrameHeight, 1);
  }
  // An odd leftover pixel goes to the right or bottom bar.
  return TFrameRect{static_cast<int32_t>((ClientWidth - Width) / 2),
                    static_cast<int32_t>((ClientHeight - Height) / 2),
                    static_cast<int32_t>(Width), static_cast<int32_t>(Height)};
}

int32_t WholeScaleOf(const TFrameRect& Place, int32_t FrameWidth, int32_t FrameHeight) {
  if (FrameWidth <= 0 || FrameHeight <= 0 || Place.Width < FrameWidth ||
      Place.Width % FrameWidth != 0)
    return 0;
  const int32_t Scale = Place.Width / FrameWidth;
  // Width alone can mislead: a 1x1000 frame shrunk into 5x10 becomes 1x10, its width raised to 1,
  // and only the height shows it is no whole scale.
  return int64_t{FrameHeight} * Scale == Place.Height ? Scale : 0;
}

std::array<TFrameRect, 4> BorderRects(int32_t ClientWidth, int32_t ClientHeight,
                                      const TFrameRect& Place) {
  const int32_t Below = Place.Top + Place.Height;
  const int32_t Right = Place.Left + Place.Width;
  // Side bars span just Place's rows, so no corner is covered twice.
  return {TFrameRect{0, 0, ClientWidth, Place.Top},
          TFrameRect{0, Below, ClientWidth, std::max(ClientHeight - Below, 0)},
          TFrameRect{0, Place.Top, Place.Left, Place.Height},
          TFrameRect{Right, Place.Top, std::max(ClientWidth - Right, 0), Place.Height}};
}

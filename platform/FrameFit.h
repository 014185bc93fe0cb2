// Where a presented frame goes in a client area of another size: pixel art stays crisp.
#pragma once

#include <array>
#include <cstdint>

struct TFrameRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;

  friend bool operator==(const TFrameRect&, const TFrameRect&) = default;
};

// The frame scaled by the largest whole number that fits the client area, centred; the rest
// of the area is for black bars. A client area smaller than the frame gets the frame shrunk
// with its shape kept instead (no whole number fits then). Empty sizes give an empty rect.
TFrameRect FitFrame(int32_t ClientWidth, int32_t ClientHeight, int32_t FrameWidth,
                    int32_t FrameHeight);
// The whole number the frame is enlarged by in Place (FitFrame's answer), or 0 when the frame
// is shrunk there or the rect is empty.
int32_t WholeScaleOf(const TFrameRect& Place, int32_t FrameWidth, int32_t FrameHeight);
// The black bars around Place in the client area: above, below, left, right (empty ones have
// no width or height). Drawn when the client area changes or is exposed, never per frame.
std::array<TFrameRect, 4> BorderRects(int32_t ClientWidth, int32_t ClientHeight,
                                      const TFrameRect& Place);

// The whole-number scale a desktop's DPI asks of a window.
#include "platform/DesktopScale.h"

#include <algorithm>

int32_t WholeDesktopScale(uint32_t Dpi, int32_t FrameWidth, int32_t FrameHeight,
                          int32_t WorkWidth, int32_t WorkHeight) {
  // 64-bit: a DPI past INT32_MAX is nonsense but must not wrap negative.
  int64_t Scale = Dpi / BaseDesktopDpi;
  if (FrameWidth > 0 && FrameHeight > 0)
    Scale = std::min<int64_t>({Scale, WorkWidth / FrameWidth, WorkHeight / FrameHeight});
  return static_cast<int32_t>(std::max<int64_t>(Scale, 1));
}

// The size of the game's frame, shared by every window layer, the game's entry points, the
// tools that render it and the benchmarks.
#pragma once

#include <cstdint>

// The game always renders this many pixels; a window of another size shows the frame
// enlarged or shrunk by FitFrame's rule (FrameFit.h), never a different frame.
constexpr int32_t GameFrameWidth = 640;
constexpr int32_t GameFrameHeight = 480;

// The fixed-function set-up a draw runs with, resolved from the stored Direct3D states when a
// state is set, so that the pixel loops never look at raw state values.
#pragma once

#include <cstdint>

// Where a stage-0 result comes from: the product of texture and diffuse, or one of them.
enum class TCombine : uint8_t { Modulate, Texture, Diffuse };
enum class TFilter : uint8_t { Point, Linear };
// Which winding is dropped; "clockwise" as seen on the screen (y down).
enum class TCull : uint8_t { None, Clockwise, CounterClockwise };
// The alpha comparisons of D3DCMP_NEVER (1) to D3DCMP_ALWAYS (8).
enum class TCompare : uint8_t {
  Never = 1,
  Less,
  Equal,
  LessEqual,
  Greater,
  NotEqual,
  GreaterEqual,
  Always
};

struct TPipelineState {
  // False while the stored states form a combination this renderer does not draw; a draw
  // then fails instead of drawing something else.
  bool Drawable = true;
  TCombine Color = TCombine::Modulate;
  TCombine Alpha = TCombine::Texture;
  TFilter MagFilter = TFilter::Point;
  TFilter MinFilter = TFilter::Point;
  bool AlphaTest = false;
  TCompare AlphaFunc = TCompare::Always;
  uint8_t AlphaRef = 0;
  // Blending with SRCALPHA / INVSRCALPHA; ONE / ZERO is the same as no blending.
  bool AlphaBlend = false;
  TCull Cull = TCull::CounterClockwise;
};

// Per-pixel arithmetic after sampling: texture-stage combine, alpha test and blending, each
// with the 8-bit rounding measured on Direct3D 9.
#pragma once

#include <algorithm>
#include <cstdint>

#include "soft3d/PipelineState.h"

inline uint32_t ChannelOf(uint32_t Pixel, int Shift) { return (Pixel >> Shift) & 0xFFu; }

// MODULATE of two 8-bit values: round(t*d/255) = (t*d + 127) / 255. The division is spelled
// as its multiply-shift (exact for every numerator below 2^16): GCC emits a real divide when
// it judges a pixel loop cold, which tripled the cost of blended sprites.
inline uint32_t Modulate8(uint32_t T, uint32_t D) { return ((T * D + 127u) * 0x8081u) >> 23; }

// The blend unit's 8-bit product; exact round(x*y/255) except for 24 pairs, one lower.
inline uint32_t Mul8(uint32_t X, uint32_t Y) {
  const uint32_t P = X * Y;
  return (P + (P >> 8) + 128u) >> 8;
}

inline uint32_t CombineChannel(TCombine Mode, uint32_t T, uint32_t D) {
  switch (Mode) {
    case TCombine::Modulate: return Modulate8(T, D);
    case TCombine::Texture: return T;
    case TCombine::Diffuse: return D;
  }
  return D;
}

// Stage 0's colour and alpha from the texel (opaque white when no texture is bound) and the
// diffuse colour.
inline uint32_t CombineStage(TCombine ColorMode, TCombine AlphaMode, uint32_t Texel,
                             uint32_t Diffuse) {
  const uint32_t R = CombineChannel(ColorMode, ChannelOf(Texel, 16), ChannelOf(Diffuse, 16));
  const uint32_t G = CombineChannel(ColorMode, ChannelOf(Texel, 8), ChannelOf(Diffuse, 8));
  const uint32_t B = CombineChannel(ColorMode, ChannelOf(Texel, 0), ChannelOf(Diffuse, 0));
  const uint32_t A = CombineChannel(AlphaMode, ChannelOf(Texel, 24), ChannelOf(Diffuse, 24));
  return (A << 24) | (R << 16) | (G << 8) | B;
}

// The stage hands the texel on unchanged: white diffuse under MODULATE, or the texture
// selected alone.
inline bool PassesTexelThrough(const TPipelineState& State, uint32_t Diffuse) {
  const bool ColorKept = State.Color == TCombine::Texture ||
                         (State.Color == TCombine::Modulate && (Diffuse & 0xFFFFFFu) == 0xFFFFFFu);
  const bool AlphaKept = State.Alpha == TCombine::Texture ||
                         (State.Alpha == TCombine::Modulate && (Diffuse >> 24) == 0xFFu);
  return ColorKept && AlphaKept;
}

// The alpha the test compares, scaled by 255 and not rounded: the measured test runs before
// the product is rounded, so REF 0 NOTEQUAL drops exactly when a factor is 0.
inline uint32_t AlphaForTest(TCombine AlphaMode, uint32_t Texel, uint32_t Diffuse) {
  const uint32_t T = ChannelOf(Texel, 24);
  const uint32_t D = ChannelOf(Diffuse, 24);
  switch (AlphaMode) {
    case TCombine::Modulate: return T * D;
    case TCombine::Texture: return T * 255u;
    case TCombine::Diffuse: return D * 255u;
  }
  return D * 255u;
}

inline bool PassesAlphaTest(TCompare Func, uint32_t Alpha255, uint32_t Ref) {
  const uint32_t Scaled = Ref * 255u;
  switch (Func) {
    case TCompare::Never: return false;
    case TCompare::Less: return Alpha255 < Scaled;
    case TCompare::Equal: return Alpha255 == Scaled;
    case TCompare::LessEqual: return Alpha255 <= Scaled;
    case TCompare::Greater: return Alpha255 > Scaled;
    case TCompare::NotEqual: return Alpha255 != Scaled;
    case TCompare::GreaterEqual: return Alpha255 >= Scaled;
    case TCompare::Always: return true;
  }
  return true;
}

// SRCALPHA / INVSRCALPHA with the source's own (already rounded) alpha, every channel.
inline uint32_t BlendSrcOver(uint32_t Source, uint32_t Dest) {
  const uint32_t A = ChannelOf(Source, 24);
  // Exact shortcuts: mul8(x, 255) = x and mul8(x, 0) = 0 for every x.
  if (A == 0) return Dest;
  if (A == 255) return Source;
  uint32_t Out = 0;
  for (int Shift = 0; Shift < 32; Shift += 8) {
    const uint32_t Value =
        std::min(255u, Mul8(ChannelOf(Source, Shift), A) + Mul8(ChannelOf(Dest, Shift), 255u - A));
    Out |= Value << Shift;
  }
  return Out;
}

// One pixel after sampling: the alpha test, the texture stage, then blend or replace.
template <bool Blend, bool Test>
inline void ShadePixel(const TPipelineState& State, uint32_t Texel, uint32_t Diffuse,
                       uint32_t& Dst) {
  if constexpr (Test) {
    if (!PassesAlphaTest(State.AlphaFunc, AlphaForTest(State.Alpha, Texel, Diffuse),
                         State.AlphaRef))
      return;
  }
  const uint32_t Fragment = CombineStage(State.Color, State.Alpha, Texel, Diffuse);
  if constexpr (Blend)
    Dst = BlendSrcOver(Fragment, Dst);
  else
    Dst = Fragment;
}

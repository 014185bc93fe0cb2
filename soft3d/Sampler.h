// Texture sampling: texel addressing with WRAP, point and bilinear filtering with the 8-bit
// weights and two-pass rounding measured on Direct3D 9.
#pragma once

#include <cstdint>

#include "soft3d/Surface.h"

// A texel coordinate with 32 fractional bits, kept reduced to [0, size << 32) (WRAP makes
// every coordinate periodic in the texture size).
using TFixed32 = int64_t;
constexpr int TexelFractionBits = 32;
// Half of a 1/256 step: added once to a bilinear coordinate so that taking the top eight
// fractional bits rounds to the nearest weight. A weight that rounds to 256 thereby becomes
// the next texel with weight 0.
constexpr TFixed32 BilinearRounding = TFixed32{1} << (TexelFractionBits - 9);
// Half a texel: added once to a point-sampled coordinate, whose texel is floor(s + 0.5).
constexpr TFixed32 PointRounding = TFixed32{1} << (TexelFractionBits - 1);

// One channel pair at a time in 16-bit lanes: (A*(256-W) + B*W + 128) >> 8 per channel,
// exact because 255*256 + 128 < 65536.
inline uint32_t LerpTexels(uint32_t A, uint32_t B, uint32_t Weight) {
  constexpr uint32_t Mask = 0x00FF00FFu;
  const uint32_t Keep = 256u - Weight;
  const uint32_t Low = (((A & Mask) * Keep + (B & Mask) * Weight + 0x00800080u) >> 8) & Mask;
  const uint32_t High =
      ((((A >> 8) & Mask) * Keep + ((B >> 8) & Mask) * Weight + 0x00800080u) >> 8) & Mask;
  return Low | (High << 8);
}

inline uint32_t FetchTexel(const TTexelView& Texture, int32_t I, int32_t J) {
  return Texture.Texels[static_cast<int64_t>(J) * Texture.Pitch + I];
}

// S and T include BilinearRounding and are reduced. Horizontal pass first, then vertical.
inline uint32_t SampleBilinear(const TTexelView& Texture, TFixed32 S, TFixed32 T) {
  const int32_t I0 = static_cast<int32_t>(S >> TexelFractionBits);
  const int32_t J0 = static_cast<int32_t>(T >> TexelFractionBits);
  const uint32_t A8 = static_cast<uint32_t>(S >> (TexelFractionBits - 8)) & 0xFFu;
  const uint32_t B8 = static_cast<uint32_t>(T >> (TexelFractionBits - 8)) & 0xFFu;
  const int32_t I1 = I0 + 1 == Texture.Width ? 0 : I0 + 1;
  const int32_t J1 = J0 + 1 == Texture.Height ? 0 : J0 + 1;
  const uint32_t Top = LerpTexels(FetchTexel(Texture, I0, J0), FetchTexel(Texture, I1, J0), A8);
  const uint32_t Bottom =
      LerpTexels(FetchTexel(Texture, I0, J1), FetchTexel(Texture, I1, J1), A8);
  return LerpTexels(Top, Bottom, B8);
}

// S and T include the rounding of their filter and are reduced: the texel they fall in.
inline uint32_t SampleTexel(const TTexelView& Texture, TFixed32 S, TFixed32 T) {
  return FetchTexel(Texture, static_cast<int32_t>(S >> TexelFractionBits),
                    static_cast<int32_t>(T >> TexelFractionBits));
}

// Recognition of 1:1 sprites by exact tests on their float vertices, and their row loops.
#include "soft3d/AlignedSprite.h"

#include <algorithm>
#include <cmath>

#include "soft3d/Clones.h"
#include "soft3d/PixelOps.h"
#include "soft3d/PixelRuns.h"

namespace {

// Deviation from whole texels allowed at any pixel centre. The general path rounds a
// bilinear coordinate to 1/256 of a texel (a point one to a whole texel), so every lookup
// within 1/512 of a texel centre reads that texel alone. Its own arithmetic errs by less
// than 2^-18 texel for coordinates below Limit (doubles, then 32 fractional bits stepped
// over at most 2^14 pixels), which leaves a wide margin.
constexpr double Tolerance = 1.0 / 4096.0;
constexpr double Limit = 1048576.0;  // 2^20 texels

// The pixel index P when X = P - 0.5 exactly: the edge then needs no snapping and covers
// pixels from P on (left or top edge) or up to P - 1 (right or bottom edge).
bool IsHalfPixel(float X, int64_t& P) {
  const double Shifted = static_cast<double>(X) + 0.5;
  if (!(std::fabs(Shifted) <= Limit * 4)) return false;
  P = static_cast<int64_t>(Shifted);
  return static_cast<double>(P) == Shifted;
}

// T wrapped into [0, Size). Sprites mostly lie within their texture, and a division costs as
// much as the rest of the recognition: only a texel outside pays for one.
int64_t WrapTexel(int64_t T, int64_t Size) {
  if (T >= 0 && T < Size) return T;
  T %= Size;
  return T < 0 ? T + Size : T;
}

// Texture coordinates Start at the edge of the first pixel and End at the far edge of the
// Pixels-th: s = Start*Size - 0.5 there, so the first centre samples Start*Size plus half
// the step's error and pixel k samples Start*Size + k plus at most the whole error
// (Span - Pixels). On success, Texel is the whole texel at the first centre, wrapped.
bool IsTexelAligned(float Start, float End, int32_t Size, int64_t Pixels, int64_t& Texel) {
  const double First = static_cast<double>(Start) * Size;  // exact: 24 bits times 14
  const double Span = (static_cast<double>(End) - static_cast<double>(Start)) * Size;
  if (!(std::fabs(First) < Limit && std::fabs(Span) < Limit)) return false;
  // Round to nearest without a library call; |First| < 2^20 fits easily.
  const int64_t Nearest = static_cast<int64_t>(First + (First >= 0.0 ? 0.5 : -0.5));
  const double Deviation = std::fabs(First - static_cast<double>(Nearest)) +
                           std::fabs(Span - static_cast<double>(Pixels));
  if (!(Deviation <= Tolerance)) return false;
  Texel = WrapTexel(Nearest, Size);
  return true;
}

// The target rectangle [Left, Right) x [Top, Bottom), already clipped, and the texel (I, J)
// that its first pixel reads.
struct TTexelRect {
  int32_t Left, Top, Right, Bottom;
  int32_t I, J;
};

// Texels copied unchanged, row by row; a run that passes the texture's right edge goes on
// from its column 0 (WRAP), and the rows from row 0 after the last.
void CopyTexelRect(const TSurfaceView& Target, const TTexelView& Texture, const TTexelRect& R) {
  // Columns split where they wrap; mostly there is one piece, the sprite lying inside.
  for (int32_t Px = R.Left, I = R.I; Px < R.Right; I = 0) {
    const int32_t Columns = std::min(R.Right - Px, Texture.Width - I);
    // Rows split likewise, into blocks that the copy takes without wrapping.
    for (int32_t Row = R.Top, J = R.J; Row < R.Bottom; J = 0) {
      const int32_t Rows = std::min(R.Bottom - Row, Texture.Height - J);
      CopyPixelBlock(Target.Pixels + static_cast<int64_t>(Row) * Target.Pitch + Px, Target.Pitch,
                     Texture.Texels + static_cast<int64_t>(J) * Texture.Pitch + I, Texture.Pitch,
                     Columns, Rows);
      Row += Rows;
    }
    Px += Columns;
  }
}

// Eight texels of a figure: blended, both stage operations MODULATE, the diffuse colour
// opaque, so a texel of alpha 255 puts its modulated colour down and one of alpha 0 leaves
// the pixel as it was. False, with nothing written, when any other alpha is among them:
// the caller shades those one by one.
MAZE_PER_VECTOR_WIDTH
bool ModulateOpaqueEight(uint32_t* Dst, const uint32_t* Src, uint32_t Diffuse) {
  TEightPixels Texels;
  LoadEight(Texels, Src);
  const TEightPixels Alpha = Texels >> 24;
  const TEightPixels Opaque = reinterpret_cast<TEightPixels>(Alpha == 255u);
  const TEightPixels Either = Opaque | reinterpret_cast<TEightPixels>(Alpha == 0u);
  uint32_t All = ~0u;
  for (int Lane = 0; Lane < 8; ++Lane) All &= Either[Lane];
  if (All == 0) return false;
  // Modulate8 lane by lane: (t * d + 127) * 0x8081 >> 23 stays below 2^32.
  const TEightPixels Byte = TEightPixels{} + 0xFFu;
  const TEightPixels Round = TEightPixels{} + 127u;
  const TEightPixels Scale = TEightPixels{} + 0x8081u;
  TEightPixels Out{};
  for (int Shift = 0; Shift < 32; Shift += 8) {
    const TEightPixels Product = ((Texels >> Shift) & Byte) * ((Diffuse >> Shift) & 0xFFu);
    Out |= (((Product + Round) * Scale) >> 23) << Shift;
  }
  TEightPixels Pixels;
  LoadEight(Pixels, Dst);
  StoreEight(Dst, (Out & Opaque) | (Pixels & ~Opaque));
  return true;
}

// Every pixel reads its texel whole; the stage, test and blend run as in the general loop
// with the one diffuse colour.
template <bool Blend, bool Test>
void ShadeTexelRect(const TSurfaceView& Target, const TTexelView& Texture,
                    const TPipelineState& State, uint32_t Diffuse, const TTexelRect& R) {
  // With the texel's alpha in the fragment (alone or modulated), a texel alpha of 0 gives a
  // fragment alpha of 0.
  const bool TexelAlphaDecides = State.Alpha != TCombine::Diffuse;
  // Locals for what the loop never changes, as in CopyTexelRect: the pixel stores could
  // alias the fields of the views and the state.
  const TPipelineState Pipeline = State;
  uint32_t* const Pixels = Target.Pixels;
  const int64_t TargetPitch = Target.Pitch;
  const uint32_t* const Texels = Texture.Texels;
  const int64_t TexturePitch = Texture.Pitch;
  const int32_t TextureWidth = Texture.Width;
  const int32_t TextureHeight = Texture.Height;
  const int32_t Left = R.Left;
  const int32_t Right = R.Right;
  const int32_t FirstI = R.I;
  int32_t J = R.J;
  // The figures' case: both MODULATE with an opaque diffuse colour. A texel of alpha 255
  // then gives a fragment of alpha 255, which blending puts down unchanged, and the test
  // sees the same alpha for all of them: decided once, not per pixel.
  const bool OpaqueFigure = Blend && Pipeline.Color == TCombine::Modulate &&
                            Pipeline.Alpha == TCombine::Modulate && (Diffuse >> 24) == 0xFFu;
  const bool OpaquePasses =
      !Test || PassesAlphaTest(Pipeline.AlphaFunc, 255u * 255u, Pipeline.AlphaRef);
  const bool ByEights = OpaqueFigure && OpaquePasses;
  auto Shade = [&](uint32_t Texel, uint32_t& Pixel) {
    // A fragment alpha of 0 blends to the destination unchanged, whatever the test says:
    // the transparent surround of a figure costs nothing.
    if constexpr (Blend) {
      if (TexelAlphaDecides && (Texel >> 24) == 0) return;
      if (OpaqueFigure && (Texel >> 24) == 0xFFu) {
        if (OpaquePasses)
          Pixel = CombineStage(TCombine::Modulate, TCombine::Modulate, Texel, Diffuse);
        return;
      }
    }
    ShadePixel<Blend, Test>(Pipeline, Texel, Diffuse, Pixel);
  };
  for (int32_t Row = R.Top, Bottom = R.Bottom; Row < Bottom; ++Row) {
    const uint32_t* Source = Texels + J * TexturePitch;
    uint32_t* Dst = Pixels + Row * TargetPitch;
    int32_t I = FirstI;
    for (int32_t Px = Left; Px < Right;) {
      // Eight at a time where the texels neither wrap nor hold a partial alpha; otherwise
      // the next eight one by one.
      if (ByEights && Px + 8 <= Right && I + 8 <= TextureWidth &&
          ModulateOpaqueEight(Dst + Px, Source + I, Diffuse)) {
        Px += 8;
        I += 8;
        if (I == TextureWidth) I = 0;
        continue;
      }
      for (const int32_t Stop = std::min(Right, Px + 8); Px < Stop; ++Px) {
        Shade(Source[I], Dst[Px]);
        if (++I == TextureWidth) I = 0;
      }
    }
    if (++J == TextureHeight) J = 0;
  }
}

}  // namespace

bool DrawAlignedSprite(const TSurfaceView& Target, const TTexelView& Texture,
                       const TPipelineState& State, std::span<const TDrawVertex> V) {
  if (V.size() != 4) return false;
  const uint32_t Diffuse = V[0].Color;
  if (V[1].Color != Diffuse || V[2].Color != Diffuse || V[3].Color != Diffuse) return false;
  // Corners in the order sprites are drawn: top-left, top-right, bottom-right, bottom-left;
  // u changes along x only and v along y only.
  if (V[1].Y != V[0].Y || V[2].X != V[1].X || V[3].Y != V[2].Y || V[3].X != V[0].X) return false;
  if (V[3].U != V[0].U || V[2].U != V[1].U || V[1].V != V[0].V || V[3].V != V[2].V) return false;
  int64_t Left = 0, Right = 0, Top = 0, Bottom = 0;
  if (!IsHalfPixel(V[0].X, Left) || !IsHalfPixel(V[1].X, Right) || !IsHalfPixel(V[0].Y, Top) ||
      !IsHalfPixel(V[3].Y, Bottom) || Left >= Right || Top >= Bottom)
    return false;
  int64_t I = 0, J = 0;
  if (!IsTexelAligned(V[0].U, V[1].U, Texture.Width, Right - Left, I) ||
      !IsTexelAligned(V[0].V, V[3].V, Texture.Height, Bottom - Top, J))
    return false;
  // Both triangles turn clockwise on the screen.
  if (State.Cull == TCull::Clockwise) return true;
  // Clipping moves the first texel along with the first pixel.
  const int64_t ClipLeft = std::max<int64_t>(Left, 0);
  const int64_t ClipTop = std::max<int64_t>(Top, 0);
  const int64_t ClipRight = std::min<int64_t>(Right, Target.Width);
  const int64_t ClipBottom = std::min<int64_t>(Bottom, Target.Height);
  if (ClipLeft >= ClipRight || ClipTop >= ClipBottom || Target.Pixels == nullptr) return true;
  const TTexelRect Rect{static_cast<int32_t>(ClipLeft),
                        static_cast<int32_t>(ClipTop),
                        static_cast<int32_t>(ClipRight),
                        static_cast<int32_t>(ClipBottom),
                        static_cast<int32_t>(WrapTexel(I + (ClipLeft - Left), Texture.Width)),
                        static_cast<int32_t>(WrapTexel(J + (ClipTop - Top), Texture.Height))};
  const bool Blend = State.AlphaBlend;
  const bool Test = State.AlphaTest;
  if (!Blend && !Test && PassesTexelThrough(State, Diffuse))
    CopyTexelRect(Target, Texture, Rect);
  else if (Blend && Test)
    ShadeTexelRect<true, true>(Target, Texture, State, Diffuse, Rect);
  else if (Blend)
    ShadeTexelRect<true, false>(Target, Texture, State, Diffuse, Rect);
  else if (Test)
    ShadeTexelRect<false, true>(Target, Texture, State, Diffuse, Rect);
  else
    ShadeTexelRect<false, false>(Target, Texture, State, Diffuse, Rect);
  return true;
}

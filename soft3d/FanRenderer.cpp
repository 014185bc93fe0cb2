// The fan's primitives, their interpolation set-up and the span loops that shade them.
#include "soft3d/FanRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "soft3d/AlignedSprite.h"
#include "soft3d/AttributePlanes.h"
#include "soft3d/Clones.h"
#include "soft3d/FillBatch.h"
#include "soft3d/PixelOps.h"
#include "soft3d/PixelRuns.h"
#include "soft3d/Sampler.h"

namespace {

// How the span loop reads the texture.
enum class TSampling { None, Exact, Point, Bilinear };

struct TShadeSetup {
  const TTexelView* Texture;
  TTexturePlanes Planes;  // with the sampling's rounding folded in
  TColorPlanes Colors;
  TPipelineState State;
};

// Every texel lookup of the primitive lands on a whole texel that moves one step per pixel
// along its own axis: the planes step by exactly one texel (within a deviation that cannot
// reach the next 1/256 weight) over the bounding box of the covered pixels. Checking the
// four corners suffices because the deviation is affine in (px, py).
bool IsPlaneOnLattice(const TTexturePlane& Plane, bool AlongX, const TSpanList& Spans,
                      TFixed32 Tolerance) {
  const TFixed32 One = TFixed32{1} << TexelFractionBits;
  auto Deviation = [&](TFixed32 Step, TFixed32 Expected) {
    TFixed32 Delta = Step - Expected;
    if (Delta > Plane.Period / 2) Delta -= Plane.Period;
    if (Delta < -Plane.Period / 2) Delta += Plane.Period;
    return Delta;
  };
  const TFixed32 DevX = Deviation(Plane.StepX, AlongX ? One : 0);
  const TFixed32 DevY = Deviation(Plane.StepY, AlongX ? 0 : One);
  const TFixed32 Base = Plane.At(Spans.MinX, Spans.FirstRow) & (One - 1);
  const int64_t Width = Spans.MaxX - Spans.MinX;
  const int64_t Height = Spans.EndRow - 1 - Spans.FirstRow;
  for (int64_t Cx : {int64_t{0}, Width})
    for (int64_t Cy : {int64_t{0}, Height}) {
      const TFixed32 D = Base + DevX * Cx + DevY * Cy;
      if (D < 0 || D >= Tolerance) return false;
    }
  return true;
}

// The general loop. Per row: the covered span [Begin, End) of one row, its texel coordinates
// from the planes at the span's first pixel, then one step per pixel; the target row is
// walked by pointer. Decisions that hold for the whole draw are template arguments.
template <TSampling Sampling, bool Blend, bool Test>
void ShadeSpans(const TShadeSetup& Setup, const TSpanList& Spans, const TSurfaceView& Target) {
  const TPipelineState& State = Setup.State;
  const TTexturePlane& SPlane = Setup.Planes.S;
  const TTexturePlane& TPlane = Setup.Planes.T;
  for (int32_t Row = Spans.FirstRow; Row < Spans.EndRow; ++Row) {
    const size_t Index = static_cast<size_t>(Row - Spans.FirstRow);
    const int32_t Begin = Spans.Begin[Index];
    const int32_t End = Spans.End[Index];
    if (Begin >= End) continue;
    uint32_t* Dst = Target.Pixels + static_cast<int64_t>(Row) * Target.Pitch;
    TFixed32 S = 0;
    TFixed32 T = 0;
    if constexpr (Sampling != TSampling::None) {
      S = SPlane.At(Begin, Row);
      T = TPlane.At(Begin, Row);
    }
    std::optional<TColorWalk> Gouraud;
    if (!Setup.Colors.Flat) Gouraud.emplace(Setup.Colors, Begin, Row);
    for (int32_t Px = Begin; Px < End; ++Px) {
      uint32_t Texel = 0xFFFFFFFFu;
      if constexpr (Sampling == TSampling::Bilinear) Texel = SampleBilinear(*Setup.Texture, S, T);
      if constexpr (Sampling == TSampling::Exact || Sampling == TSampling::Point)
        Texel = SampleTexel(*Setup.Texture, S, T);
      const uint32_t Diffuse = Gouraud ? Gouraud->Current() : Setup.Colors.Color;
      if constexpr (Sampling != TSampling::None) {
        S = SPlane.Next(S);
        T = TPlane.Next(T);
      }
      if (Gouraud) Gouraud->Step();
      ShadePixel<Blend, Test>(State, Texel, Diffuse, Dst[Px]);
    }
  }
}

template <TSampling Sampling>
void ShadeWithSampling(const TShadeSetup& Setup, const TSpanList& Spans,
                       const TSurfaceView& Target) {
  const bool Blend = Setup.State.AlphaBlend;
  const bool Test = Setup.State.AlphaTest;
  if (Blend && Test) ShadeSpans<Sampling, true, true>(Setup, Spans, Target);
  if (Blend && !Test) ShadeSpans<Sampling, true, false>(Setup, Spans, Target);
  if (!Blend && Test) ShadeSpans<Sampling, false, true>(Setup, Spans, Target);
  if (!Blend && !Test) ShadeSpans<Sampling, false, false>(Setup, Spans, Target);
}

// Texels copied unchanged: the lookups sit on whole texels, stepping one per pixel, and the
// stage passes the texel through (white diffuse or SELECTARG texture), opaque. Built once per
// vector width as FillPixels is: the copy is bound by its loads and stores.
MAZE_PER_VECTOR_WIDTH
void CopySpans(const TShadeSetup& Setup, const TSpanList& Spans, const TSurfaceView& Target) {
  const TTexelView& Texture = *Setup.Texture;
  // On the lattice, pixel (px, py) reads texel (I0 + px - MinX, J0 + py - FirstRow), wrapped.
  const int32_t I0 =
      static_cast<int32_t>(Setup.Planes.S.At(Spans.MinX, Spans.FirstRow) >> TexelFractionBits);
  int32_t J = static_cast<int32_t>(Setup.Planes.T.At(Spans.MinX, Spans.FirstRow) >> TexelFractionBits);
  for (int32_t Row = Spans.FirstRow; Row < Spans.EndRow; ++Row, J = J + 1 == Texture.Height ? 0 : J + 1) {
    const size_t Index = static_cast<size_t>(Row - Spans.FirstRow);
    int32_t Px = Spans.Begin[Index];
    const int32_t End = Spans.End[Index];
    if (Px >= End) continue;
    int32_t I = I0 + (Px - Spans.MinX);
    if (I >= Texture.Width) I %= Texture.Width;
    const uint32_t* Source = Texture.Texels + static_cast<int64_t>(J) * Texture.Pitch;
    uint32_t* Dst = Target.Pixels + static_cast<int64_t>(Row) * Target.Pitch;
    // WRAP: a run that passes the texture's right edge continues from its column 0.
    while (Px < End) {
      const int32_t Run = std::min(End - Px, Texture.Width - I);
      CopyPixels(Dst + Px, Source + I, Run);
      Px += Run;
      I = 0;
    }
  }
}

// An opaque untextured fill of one colour: one fragment for the whole primitive and one
// alpha test, so its pixels can merge into the batch of that colour.
struct TMergedFill {
  bool Merges = false;
  bool Dropped = false;  // the alpha test rejects the fragment: nothing to draw
  uint32_t Color = 0;
};

TMergedFill MergedFillOf(const TTexelView* Texture, const TPipelineState& State,
                         const TColorPlanes& Colors, TRenderPath Path) {
  if (Texture != nullptr || Path != TRenderPath::Fastest || !Colors.Flat || State.AlphaBlend)
    return {};
  const uint32_t Diffuse = Colors.Color;
  if (State.AlphaTest &&
      !PassesAlphaTest(State.AlphaFunc, AlphaForTest(State.Alpha, 0xFFFFFFFFu, Diffuse),
                       State.AlphaRef))
    return {true, true, 0};
  return {true, false, CombineStage(State.Color, State.Alpha, 0xFFFFFFFFu, Diffuse)};
}

// Shades the covered spans of one primitive with the given interpolation planes (Raw without
// filter rounding; unused when Texture is null).
void ShadePrimitive(const TSurfaceView& Target, const TTexelView* Texture,
                    const TPipelineState& State, const TColorPlanes& Colors,
                    const TTexturePlanes& Raw, const TSpanList& Spans, TRenderPath Path,
                    TFillBatch& Batch) {
  const bool Fast = Path == TRenderPath::Fastest;
  // Before the set-up is built: the merged fill needs none of it.
  if (const TMergedFill Fill = MergedFillOf(Texture, State, Colors, Path); Fill.Merges) {
    if (!Fill.Dropped) Batch.Add(Target, Spans, Fill.Color);
    return;
  }
  TShadeSetup Setup{Texture, {}, Colors, State};
  if (Texture == nullptr) {
    Batch.Flush();
    ShadeWithSampling<TSampling::None>(Setup, Spans, Target);
    return;
  }
  Batch.Flush();
  const TFilter Filter = Raw.Minified ? State.MinFilter : State.MagFilter;
  const bool Linear = Filter == TFilter::Linear;
  Setup.Planes = WithRounding(Raw, Linear ? BilinearRounding : PointRounding);
  // A bilinear lookup is a plain texel when its weights are 0: the fraction stays below
  // 1/256 after rounding. A point lookup only has to stay within its texel.
  const TFixed32 Tolerance = Linear ? TFixed32{1} << (TexelFractionBits - 8)
                                    : TFixed32{1} << TexelFractionBits;
  const bool OnLattice = Fast && IsPlaneOnLattice(Setup.Planes.S, true, Spans, Tolerance) &&
                         IsPlaneOnLattice(Setup.Planes.T, false, Spans, Tolerance);
  if (OnLattice && Setup.Colors.Flat && !State.AlphaBlend && !State.AlphaTest &&
      PassesTexelThrough(State, Setup.Colors.Color)) {
    CopySpans(Setup, Spans, Target);
    return;
  }
  if (OnLattice)
    ShadeWithSampling<TSampling::Exact>(Setup, Spans, Target);
  else if (Linear)
    ShadeWithSampling<TSampling::Bilinear>(Setup, Spans, Target);
  else
    ShadeWithSampling<TSampling::Point>(Setup, Spans, Target);
}

bool IsCulled(TCull Cull, int64_t Area) {
  return (Cull == TCull::Clockwise && Area > 0) || (Cull == TCull::CounterClockwise && Area < 0);
}


// The fan is an axis-aligned rectangle whose attributes vary along its own axes only (a sprite):
// its two triangles then compute bit-identical planes, and its pixels are the rectangle's.
bool IsPlainRectangle(std::span<const TSnapPoint> P, std::span<const TDrawVertex> V) {
  if (P.size() != 4) return false;
  const uint32_t Color = V[0].Color;
  if (V[1].Color != Color || V[2].Color != Color || V[3].Color != Color) return false;
  // Corner 0 to 1 horizontal: u is shared by 0 and 3, 1 and 2; v by 0 and 1, 2 and 3.
  if (P[0].Y == P[1].Y && P[1].X == P[2].X && P[2].Y == P[3].Y && P[3].X == P[0].X)
    return V[0].U == V[3].U && V[1].U == V[2].U && V[0].V == V[1].V && V[2].V == V[3].V;
  // Corner 0 to 1 vertical: u shared by 0 and 1, 2 and 3; v by 1 and 2, 3 and 0.
  if (P[0].X == P[1].X && P[1].Y == P[2].Y && P[2].X == P[3].X && P[3].Y == P[0].Y)
    return V[0].U == V[1].U && V[2].U == V[3].U && V[1].V == V[2].V && V[3].V == V[0].V;
  return false;
}

// Texel addressing works from the bounding box of the covered pixels; fills need none.
void ScanPolygon(std::span<const TSnapPoint> Points, const TSurfaceView& Target, bool Textured,
                 TSpanList& Spans) {
  ScanConvexPolygon(Points, Target.Width, Target.Height, Spans);
  if (Textured) TightenSpans(Spans);
}

}  // namespace

void TFanRenderer::DrawFan(const TSurfaceView& Target, const TTexelView* Texture,
                           const TPipelineState& State, std::span<const TDrawVertex> Vertices,
                           TRenderPath Path) {
  const size_t Count = Vertices.size();
  if (Count < 3 || Target.Pixels == nullptr) return;
  if (Path == TRenderPath::GeneralOnly) FBatch.Flush();
  // The game's tiles: no snapping, planes or span lists needed.
  if (Path == TRenderPath::Fastest && Texture != nullptr && Count == 4) {
    FBatch.Flush();
    if (DrawAlignedSprite(Target, *Texture, State, Vertices)) return;
  }
  FPoints.resize(Count);
  for (size_t I = 0; I < Count; ++I) FPoints[I] = SnapPoint(Vertices[I].X, Vertices[I].Y);

  auto TriangleOf = [&](size_t I) {
    return std::pair{std::array<TSnapPoint, 3>{FPoints[0], FPoints[I], FPoints[I + 1]},
                     std::array<TDrawVertex, 3>{Vertices[0], Vertices[I], Vertices[I + 1]}};
  };
  auto TexturePlanesOf = [&](const std::array<TSnapPoint, 3>& Points,
                             const std::array<TDrawVertex, 3>& Corners) {
    return Texture ? SetupTexturePlanes(Points, Corners, Texture->Width, Texture->Height)
                   : TTexturePlanes{};
  };

  if (Path == TRenderPath::Fastest && Count > 3) {
    const auto [Points, Corners] = TriangleOf(1);
    const int64_t Area = Area2(Points[0], Points[1], Points[2]);
    if (Area != 0 && IsPlainRectangle(FPoints, Vertices)) {
      if (IsCulled(State.Cull, Area)) return;
      const TFixed8 X0 = std::min(FPoints[0].X, FPoints[2].X);
      const TFixed8 X1 = std::max(FPoints[0].X, FPoints[2].X);
      const TFixed8 Y0 = std::min(FPoints[0].Y, FPoints[2].Y);
      const TFixed8 Y1 = std::max(FPoints[0].Y, FPoints[2].Y);
      ScanRectangle(X0, Y0, X1, Y1, Target.Width, Target.Height, FSpans);
      if (!FSpans.IsEmpty())
        ShadePrimitive(Target, Texture, State, SetupColorPlanes(Points, Corners),
                       TexturePlanesOf(Points, Corners), FSpans, Path, FBatch);
      return;
    }
    // A convex fan whose triangles all interpolate the same planes is one polygon: its
    // pixels are exactly the union of the triangles' (the fill rule tiles shared edges), and
    // each row is filled as one span instead of one per triangle.
    if (IsStrictlyConvexFan(FPoints)) {
      const TColorPlanes Colors = SetupColorPlanes(Points, Corners);
      const TTexturePlanes Planes = TexturePlanesOf(Points, Corners);
      // One colour and no texture: every triangle has the same (constant) planes.
      bool SharedPlanes = true;
      const bool OneFill =
          Texture == nullptr && std::all_of(Vertices.begin(), Vertices.end(), [&](const TDrawVertex& V) {
            return V.Color == Vertices[0].Color;
          });
      for (size_t I = 2; I + 1 < Count && SharedPlanes && !OneFill; ++I) {
        const auto [OtherPoints, OtherCorners] = TriangleOf(I);
        SharedPlanes = SetupColorPlanes(OtherPoints, OtherCorners) == Colors &&
                       TexturePlanesOf(OtherPoints, OtherCorners) == Planes;
      }
      if (SharedPlanes) {
        if (IsCulled(State.Cull, Area)) return;
        if (const TMergedFill Fill = MergedFillOf(Texture, State, Colors, Path); Fill.Merges) {
          if (!Fill.Dropped) FBatch.AddConvexPolygon(Target, FPoints, Fill.Color);
          return;
        }
        ScanPolygon(FPoints, Target, Texture != nullptr, FSpans);
        if (!FSpans.IsEmpty()) ShadePrimitive(Target, Texture, State, Colors, Planes, FSpans, Path, FBatch);
        return;
      }
    }
  }
  for (size_t I = 1; I + 1 < Count; ++I) {
    const auto [Points, Corners] = TriangleOf(I);
    const int64_t Area = Area2(Points[0], Points[1], Points[2]);
    // Zero-area triangles cover nothing.
    if (Area == 0 || IsCulled(State.Cull, Area)) continue;
    const TColorPlanes Colors = SetupColorPlanes(Points, Corners);
    if (const TMergedFill Fill = MergedFillOf(Texture, State, Colors, Path); Fill.Merges) {
      if (!Fill.Dropped) FBatch.AddConvexPolygon(Target, Points, Fill.Color);
      continue;
    }
    ScanPolygon(Points, Target, Texture != nullptr, FSpans);
    if (!FSpans.IsEmpty())
      ShadePrimitive(Target, Texture, State, Colors, TexturePlanesOf(Points, Corners), FSpans,
                     Path, FBatch);
  }
}

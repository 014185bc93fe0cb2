// State storage and validation of the software Direct3D 9 device.
#include "soft3d/DeviceState.h"

#include <optional>

namespace {

// Stage 0 reads CURRENT as the diffuse colour.
bool IsDiffuseArgument(DWORD Argument) {
  return Argument == D3DTA_DIFFUSE || Argument == D3DTA_CURRENT;
}

// Compares whole values, so an argument carrying a modifier flag such as D3DTA_COMPLEMENT is
// refused.
bool IsKnownArgument(DWORD Argument) {
  return IsDiffuseArgument(Argument) || Argument == D3DTA_TEXTURE;
}

// Keep in step with the cases of ResolveStage: an operation accepted only here would be stored but
// could never be drawn.
bool IsKnownOperation(DWORD Op) {
  return Op == D3DTOP_DISABLE || Op == D3DTOP_SELECTARG1 || Op == D3DTOP_SELECTARG2 ||
         Op == D3DTOP_MODULATE;
}

// Takes everything but TEXTURE as diffuse, which holds because IsKnownArgument has already
// filtered the stored arguments.
TCombine FromArgument(DWORD Argument) {
  return Argument == D3DTA_TEXTURE ? TCombine::Texture : TCombine::Diffuse;
}

// The one stage's result, or nothing for a combination the pixel stage has no code for.
std::optional<TCombine> ResolveStage(DWORD Op, DWORD Arg1, DWORD Arg2) {
  switch (Op) {
    // A disabled stage 0 passes the diffuse colour on.
    case D3DTOP_DISABLE: return TCombine::Diffuse;
    // The argument that is not selected is ignored, so its value cannot make the stage undrawable.
    case D3DTOP_SELECTARG1: return FromArgument(Arg1);
    case D3DTOP_SELECTARG2: return FromArgument(Arg2);
    case D3DTOP_MODULATE:
      // Texture times diffuse in either order; a colour times itself is not supported.
      if ((Arg1 == D3DTA_TEXTURE) != (Arg2 == D3DTA_TEXTURE)) return TCombine::Modulate;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// NONE counts as point sampling. Filters that SetSamplerState stores but this does not map give
// nothing, which clears Drawable.
std::optional<TFilter> ResolveFilter(DWORD Filter) {
  if (Filter == D3DTEXF_POINT || Filter == D3DTEXF_NONE) return TFilter::Point;
  if (Filter == D3DTEXF_LINEAR) return TFilter::Linear;
  return std::nullopt;
}

}  // namespace

// The documented defaults of stage 0, sampler 0 and the render states.
TDeviceState::TDeviceState()
    : FColorOp(D3DTOP_MODULATE),
      FColorArg1(D3DTA_TEXTURE),
      FColorArg2(D3DTA_CURRENT),
      FAlphaOp(D3DTOP_SELECTARG1),
      FAlphaArg1(D3DTA_TEXTURE),
      FAlphaArg2(D3DTA_CURRENT),
      FTexCoordIndex(0),
      FAddressU(D3DTADDRESS_WRAP),
      FAddressV(D3DTADDRESS_WRAP),
      FMagFilter(D3DTEXF_POINT),
      FMinFilter(D3DTEXF_POINT),
      FMipFilter(D3DTEXF_NONE),
      FAlphaTestEnable(0),
      FSrcBlend(D3DBLEND_ONE),
      FDestBlend(D3DBLEND_ZERO),
      FCullMode(D3DCULL_CCW),
      FAlphaRef(0),
      FAlphaFunc(D3DCMP_ALWAYS),
      FAlphaBlendEnable(0) {
  // Makes Pipeline() valid before any state is set. The defaults resolve to a drawable state:
  // texture times diffuse colour, texture alpha, point filters, no blending.
  Resolve();
}

// A refused state or value returns before anything is assigned or resolved, so the stored states
// and the pipeline stay in agreement.
HRESULT TDeviceState::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  switch (State) {
    case D3DRS_ALPHATESTENABLE: FAlphaTestEnable = Value; break;
    case D3DRS_ALPHABLENDENABLE: FAlphaBlendEnable = Value; break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
      // The documented blend factors run from ZERO (1) to BOTHINVSRCALPHA (13) and on to
      // INVBLENDFACTOR (15); only some are drawn (see Resolve).
      if (Value < D3DBLEND_ZERO || Value > 17) return D3DERR_INVALIDCALL;
      (State == D3DRS_SRCBLEND ? FSrcBlend : FDestBlend) = Value;
      break;
    case D3DRS_CULLMODE:
      // Resolve treats whatever is neither NONE nor CW as counter-clockwise, so this check is what
      // keeps a stray value from passing as CCW.
      if (Value < D3DCULL_NONE || Value > D3DCULL_CCW) return D3DERR_INVALIDCALL;
      FCullMode = Value;
      break;
    case D3DRS_ALPHAREF:
      // Only the low 8 bits take part in the comparison.
      FAlphaRef = Value & 0xFFu;
      break;
    case D3DRS_ALPHAFUNC:
      // Resolve casts the stored value straight to TCompare, so the range has to be enforced here.
      if (Value < D3DCMP_NEVER || Value > D3DCMP_ALWAYS) return D3DERR_INVALIDCALL;
      FAlphaFunc = Value;
      break;
    default: return D3DERR_INVALIDCALL;
  }
  Resolve();
  return D3D_OK;
}

HRESULT TDeviceState::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                           DWORD Value) {
  // Only stage 0 is drawn; stage 1 keeps its default DISABLE, which ends the cascade.
  if (Stage != 0) return D3DERR_INVALIDCALL;
  switch (Type) {
    case D3DTSS_COLOROP:
    case D3DTSS_ALPHAOP:
      if (!IsKnownOperation(Value)) return D3DERR_INVALIDCALL;
      (Type == D3DTSS_COLOROP ? FColorOp : FAlphaOp) = Value;
      break;
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2:
      if (!IsKnownArgument(Value)) return D3DERR_INVALIDCALL;
      if (Type == D3DTSS_COLORARG1) FColorArg1 = Value;
      if (Type == D3DTSS_COLORARG2) FColorArg2 = Value;
      if (Type == D3DTSS_ALPHAARG1) FAlphaArg1 = Value;
      if (Type == D3DTSS_ALPHAARG2) FAlphaArg2 = Value;
      break;
    // Stored unchecked; any index other than 0 makes the pipeline undrawable in Resolve.
    case D3DTSS_TEXCOORDINDEX: FTexCoordIndex = Value; break;
    default: return D3DERR_INVALIDCALL;
  }
  Resolve();
  return D3D_OK;
}

HRESULT TDeviceState::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) {
  if (Sampler != 0) return D3DERR_INVALIDCALL;
  switch (Type) {
    case D3DSAMP_ADDRESSU:
    case D3DSAMP_ADDRESSV:
      // WRAP (1) to MIRRORONCE (5) are the documented modes.
      if (Value < D3DTADDRESS_WRAP || Value > 5) return D3DERR_INVALIDCALL;
      (Type == D3DSAMP_ADDRESSU ? FAddressU : FAddressV) = Value;
      break;
    case D3DSAMP_MAGFILTER:
    case D3DSAMP_MINFILTER:
    case D3DSAMP_MIPFILTER:
      // NONE (0) to GAUSSIANQUAD (7).
      if (Value > 7) return D3DERR_INVALIDCALL;
      if (Type == D3DSAMP_MAGFILTER) FMagFilter = Value;
      if (Type == D3DSAMP_MINFILTER) FMinFilter = Value;
      if (Type == D3DSAMP_MIPFILTER) FMipFilter = Value;
      break;
    default: return D3DERR_INVALIDCALL;
  }
  Resolve();
  return D3D_OK;
}

// Rebuilds the whole pipeline from the stored states after each change, so the result does not
// depend on the order of the calls and draws only read it.
void TDeviceState::Resolve() {
  TPipelineState Next;
  const std::optional<TCombine> Color = ResolveStage(FColorOp, FColorArg1, FColorArg2);
  const std::optional<TCombine> Alpha = ResolveStage(FAlphaOp, FAlphaArg1, FAlphaArg2);
  const std::optional<TFilter> Mag = ResolveFilter(FMagFilter);
  const std::optional<TFilter> Min = ResolveFilter(FMinFilter);
  // ONE and ZERO replace the target with the source, the same as no blending, so the opaque fast
  // paths stay open. With blending disabled the factors do not matter, even ones that cannot be
  // drawn.
  const bool BlendOff = FAlphaBlendEnable == 0 || (FSrcBlend == D3DBLEND_ONE &&
                                                   FDestBlend == D3DBLEND_ZERO);
  const bool SourceOver = FSrcBlend == D3DBLEND_SRCALPHA && FDestBlend == D3DBLEND_INVSRCALPHA;
  // With blending on, going from ONE/ZERO to SRCALPHA/INVSRCALPHA takes two calls. After the first
  // the pair is SRCALPHA/ZERO, neither off nor source-over, so Drawable is false until the second.
  Next.Drawable = Color && Alpha && Mag && Min && FMipFilter == D3DTEXF_NONE &&
                  FAddressU == D3DTADDRESS_WRAP && FAddressV == D3DTADDRESS_WRAP &&
                  FTexCoordIndex == 0 && (BlendOff || SourceOver);
  // The fallbacks here only fill the fields when a part did not resolve; Drawable is false then,
  // so they must not be taken for the state that was set.
  Next.Color = Color.value_or(TCombine::Modulate);
  Next.Alpha = Alpha.value_or(TCombine::Texture);
  Next.MagFilter = Mag.value_or(TFilter::Point);
  Next.MinFilter = Min.value_or(TFilter::Point);
  Next.AlphaTest = FAlphaTestEnable != 0;
  // Relies on TCompare sharing the numbering of the D3DCMP_ values.
  Next.AlphaFunc = static_cast<TCompare>(FAlphaFunc);
  Next.AlphaRef = static_cast<uint8_t>(FAlphaRef);
  // Also true for factor pairs that cannot be drawn; only together with Drawable does it mean
  // source-over.
  Next.AlphaBlend = !BlendOff;
  Next.Cull = FCullMode == D3DCULL_NONE ? TCull::None
              : FCullMode == D3DCULL_CW ? TCull::Clockwise
                                        : TCull::CounterClockwise;
  FPipeline = Next;
}

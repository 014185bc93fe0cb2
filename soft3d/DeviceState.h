// The render, texture-stage and sampler states of a device: stored as set, checked when set,
// and resolved into the TPipelineState that draws use.
#pragma once

#include <cstdint>

#include "platform/D3D9Api.h"
#include "soft3d/PipelineState.h"

class TDeviceState {
public:
  TDeviceState();

  // Each returns D3DERR_INVALIDCALL for a state or value it does not know and keeps the old
  // value; D3D_OK otherwise. A known value that cannot be combined with the others yet (the
  // states are set one at a time) is stored and makes Pipeline().Drawable false meanwhile.
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value);
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value);
  HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value);

  const TPipelineState& Pipeline() const { return FPipeline; }

private:
  void Resolve();

  DWORD FColorOp, FColorArg1, FColorArg2, FAlphaOp, FAlphaArg1, FAlphaArg2, FTexCoordIndex;
  DWORD FAddressU, FAddressV, FMagFilter, FMinFilter, FMipFilter;
  DWORD FAlphaTestEnable, FSrcBlend, FDestBlend, FCullMode, FAlphaRef, FAlphaFunc,
      FAlphaBlendEnable;
  TPipelineState FPipeline;
};

// The game's fixed Direct3D 9 states, in the order the device sets them.
#include "gfx/D3DFixedStates.h"

void SetFixedStates(IDirect3DDevice9& Device) {
  Device.SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  Device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  Device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  Device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  Device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  Device.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  Device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  Device.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  Device.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  // Blending and alpha testing stay off until the blend mode turns one of them on.
  Device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  Device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  Device.SetRenderState(D3DRS_ALPHAREF, 0);
  Device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL);
  Device.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

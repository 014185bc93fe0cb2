// The Direct3D 9 states the game sets once per device and never changes: the device sets
// them, and the tests and benchmarks that draw as the game does take them from here.
#pragma once

#include "platform/D3D9Api.h"

// Texture times vertex colour for both colour and alpha, sampled bilinearly; blending from
// source alpha and the alpha test's function and reference, both left off (the blend mode
// turns one on); no culling. Set in this order; results are not checked.
void SetFixedStates(IDirect3DDevice9& Device);

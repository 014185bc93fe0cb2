// Capability values of the software device.
#include "soft3d/DeviceCaps.h"

// Fills a zeroed D3DCAPS9 with constants and returns it by value, so a field not assigned here
// reads as 0 and the answer is the same on every call.
D3DCAPS9 SoftDeviceCaps() {
  D3DCAPS9 Caps{};
  Caps.DeviceType = D3DDEVTYPE_HAL;
  Caps.AdapterOrdinal = D3DADAPTER_DEFAULT;
  Caps.Caps = 0x0;
  Caps.Caps2 = 0x60020000;
  Caps.Caps3 = 0x320;
  Caps.DevCaps = 0x0019AFF0;
  Caps.PrimitiveMiscCaps = 0x002ECFF2;
  Caps.RasterCaps = 0x07332191;
  Caps.SrcBlendCaps = 0x3FFF;
  Caps.DestBlendCaps = 0x27FF;
  Caps.AlphaCmpCaps = 0xFF;
  Caps.ShadeCaps = 0x00084208;
  // Unrestricted sizes: neither POW2 nor SQUAREONLY nor NONPOW2CONDITIONAL.
  Caps.TextureCaps = 0x1EC85;
  Caps.TextureFilterCaps = 0x07030700;
  Caps.TextureAddressCaps = 0x3F;
  // 16384 is 2^14, the bound up to which SetupTexturePlanes counts on exact texel addresses in
  // double; raising it would break that assumption.
  Caps.MaxTextureWidth = MaxTextureSize;
  Caps.MaxTextureHeight = MaxTextureSize;
  Caps.MaxTextureRepeat = 32768;
  Caps.MaxTextureAspectRatio = MaxTextureSize;
  Caps.GuardBandLeft = -32768.0f;
  Caps.GuardBandTop = -32768.0f;
  Caps.GuardBandRight = 32768.0f;
  Caps.GuardBandBottom = 32768.0f;
  Caps.MaxTextureBlendStages = 8;
  Caps.MaxSimultaneousTextures = 8;
  Caps.MaxPrimitiveCount = MaxPrimitiveCount;
  Caps.MaxVertexIndex = 16777215;
  Caps.MaxStreams = 16;
  return Caps;
}

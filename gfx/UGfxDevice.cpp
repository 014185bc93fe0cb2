/*
 * Compiles the texture record's release of its Direct3D reference, which needs the complete
 * interface.
 */
#include "gfx/UGfxDevice.h"

#include "platform/D3D9Api.h"

TTextureInfo::TTextureInfo() = default;
TTextureInfo::~TTextureInfo() = default;

TGfxDevice::~TGfxDevice() = default;

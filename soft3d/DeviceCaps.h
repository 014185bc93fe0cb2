// The capabilities the software device reports: those of the Direct3D 9 it was measured on.
#pragma once

#include "platform/D3D9Api.h"

constexpr DWORD MaxTextureSize = 16384;
constexpr DWORD MaxPrimitiveCount = 5592405;

D3DCAPS9 SoftDeviceCaps();

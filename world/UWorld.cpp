// The world's shared state: the device, the map, the tile sheet, the six actors and the eye.
#include "world/UWorld.h"

#include "gfx/UGfxDevice.h"
#include "world/UPlayer.h"
#include "world/UTileMap.h"

std::unique_ptr<TGfxDevice> GfxDevice;
std::unique_ptr<TTileMap> TileMap;
TTextureInfo* TileTexture = nullptr;
std::array<std::unique_ptr<TPlayer>, 6> Players;
int32_t EyeX = 0;
int32_t EyeY = 0;

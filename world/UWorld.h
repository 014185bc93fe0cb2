// The world's shared state: the device, the map, the tile sheet, the six actors and the eye.
// Set-up fills them once; the game controller is their only writer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class TGfxDevice;
class TTileMap;
class TPlayer;
struct TTextureInfo;

extern std::unique_ptr<TGfxDevice> GfxDevice;
extern std::unique_ptr<TTileMap> TileMap;
// Borrowed by every actor; null when the tile sheet could not be loaded.
extern TTextureInfo* TileTexture;
// Index 0 is the main player, 1 to 5 the non-players.
extern std::array<std::unique_ptr<TPlayer>, 6> Players;
// The main player's position taken at the start of each update, before anyone moves.
extern int32_t EyeX, EyeY;

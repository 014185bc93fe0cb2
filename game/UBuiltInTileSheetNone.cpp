// A build without the embedded tile sheet (the browser's): the game looks only at files.
#include "game/UBuiltInTileSheet.h"

std::span<const uint8_t> BuiltInTileSheet() { return {}; }

// The tile sheet built into the program: the bytes of assets/tiles.bmp, embedded at build
// time (cmake/EmbedBytes.cmake), so that a game started without its sheet anywhere in reach
// still shows its art. The browser build leaves it out: the page fetches its sheet.
#pragma once

#include <cstdint>
#include <span>

// The embedded file's bytes; empty in a build made without them (MAZE_EMBED_TILE_SHEET off).
std::span<const uint8_t> BuiltInTileSheet();

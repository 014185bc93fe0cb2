// The game controller: sets the world up for a window and runs one update and one render
// per tick.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/UGfxDevice.h"
#include "platform/Win32Api.h"

class TGameMain {
public:
  // Fills the world globals for the window: device, tile sheet, six actors, map, and
  // WindowIcon. Each call starts the same game. Throws TSetupError when the device cannot be
  // created or the tile sheet exists but cannot be decoded; nothing of the new device is
  // left running then. The sheet is the first of TileSheetPaths that exists, else
  // BuiltInTileSheet; with neither the game runs without sprites and without an icon.
  void Setup(HWND Handle, int32_t Width, int32_t Height, int32_t BitsPerPixel,
             bool Fullscreen);
  // One step of the world; needs a finished Setup.
  void Update();
  // Draws and presents one frame from the world globals.
  void Render();
  void Tick();
  // Shuts the device down; called once, when the window goes away.
  void Finish();
  // The shadow of one wall cell's box as seen from the eye: Points[0..3] = near point P0,
  // far points P1 and P2, near point P3. Points must hold at least four elements.
  void ShadowQuad(int32_t EyeX, int32_t EyeY, float Left, float Top, float Right,
                  float Bottom, std::span<TFloatPoint> Points);

  // Where Setup looks for the tile sheet, in this order; the first that exists is loaded.
  std::vector<std::string> TileSheetPaths{"./tiles.bmp"};
  // A sheet's file bytes, used when none of TileSheetPaths exists; empty for none. They
  // must outlive Setup (the program's are built in).
  std::span<const uint8_t> BuiltInTileSheet;
  // The window's icon cut from the sheet Setup loaded (UWindowIcon.h); empty without one.
  std::vector<uint32_t> WindowIcon;
  // The built-in level Setup builds the map and the actors from, FirstLevel..LastLevel()
  // (UGameOptions.h).
  int32_t Level = 1;

  // Updates run since Setup. Wraps before it could overflow, to a value with the same
  // animation phase, so the frame sequence never breaks.
  int32_t TickCount = 0;
};

// A software device on an offscreen window, set up as the game's device sets it, with helpers
// to draw fans and read the presented frame.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/D3D9Api.h"

struct TXyzrhw {
  float X, Y, Z, Rhw;
};
struct TColorVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
};
struct TTexVertex {
  float X, Y, Z, Rhw;
  float U, V;
};
struct TColorTexVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
  float U, V;
};

class TSoftFixture {
public:
  explicit TSoftFixture(int32_t Width = 640, int32_t Height = 480);
  ~TSoftFixture();
  TSoftFixture(const TSoftFixture&) = delete;
  TSoftFixture& operator=(const TSoftFixture&) = delete;

  IDirect3DDevice9& Device() { return *FDevice; }
  IDirect3D9& Direct3D() { return *FD3D; }
  HWND Window() { return FWindow; }

  // The stage, sampler and render states the game's device sets (blend and test off).
  void SetGameStates();
  // A fan of Points (x, y pairs) in one colour, FVF 0x44.
  HRESULT FillFan(const std::vector<float>& Points, uint32_t Color);
  // An axis-aligned quad (x0,y0)-(x1,y1) as a two-triangle fan.
  HRESULT FillQuad(float X0, float Y0, float X1, float Y1, uint32_t Color);
  // Present, then the frame as 0xAARRGGBB.
  std::vector<uint32_t> ReadFrame();
  // A managed A8R8G8B8 texture holding Texels (row-major, Width x Height).
  IDirect3DTexture9* MakeTexture(int32_t Width, int32_t Height,
                                 const std::vector<uint32_t>& Texels);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }

private:
  int32_t FWidth;
  int32_t FHeight;
  HWND FWindow;
  IDirect3D9* FD3D = nullptr;
  IDirect3DDevice9* FDevice = nullptr;
};

// A quad (X0,Y0)-(X1,Y1) with texture coordinates (U0,V0)-(U1,V1), FVF 0x144, drawn with the
// bound texture.
void DrawTexturedQuad(IDirect3DDevice9& Device, float X0, float Y0, float X1, float Y1, float U0,
                      float V0, float U1, float V1, uint32_t Color = 0xFFFFFFFFu);

// Number of pixels in Frame equal to Value.
int64_t CountPixels(const std::vector<uint32_t>& Frame, uint32_t Value);

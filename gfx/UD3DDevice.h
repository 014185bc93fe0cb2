// The graphics device over Direct3D 9: set-up for a window, fixed states, frames, drawing
// and textures.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "gfx/UGfxDevice.h"
#include "platform/ComPtr.h"
#include "platform/D3D9Api.h"
#include "platform/Win32Api.h"

// Every texture the device makes is A8R8G8B8.
constexpr D3DFORMAT TextureFormat = D3DFMT_A8R8G8B8;
// Multiplies the vertical terms of a rotated sprite; 1.0 leaves them unchanged.
constexpr float RotationYScale = 1.0f;

// Resizes Window so that its client area is Width x Height, keeping its top-left corner.
// A failing window query leaves the window as it is.
void FitWindowToClient(HWND Window, int32_t Width, int32_t Height);

class TD3DDevice final : public TGfxDevice {
public:
  // Makes nothing on the platform yet; Initialize does.
  explicit TD3DDevice(HWND Handle);
  ~TD3DDevice() override;
  TD3DDevice(const TD3DDevice&) = delete;
  TD3DDevice& operator=(const TD3DDevice&) = delete;

  void Shutdown() override;
  bool Initialize(int32_t Width, int32_t Height, int32_t BitsPerPixel, bool Fullscreen) override;
  void SetBlendMode(TBlendMode Mode) override;
  void SetCentered(bool Value) override;
  TTextureInfo* CreateTexture(int32_t Width, int32_t Height) override;
  bool FreeTexture(TTextureInfo* Info) override;
  bool WritePixels(TTextureInfo* Info, const void* Source, int32_t Width, int32_t Height,
                   int32_t BitsPerPixel, int32_t Pitch, const uint32_t* Palette) override;
  bool GetTextureSize(const TTextureInfo* Info, int32_t* Width, int32_t* Height) override;
  bool Clear(uint32_t Color) override;
  bool ClearRect(uint32_t Color, int32_t X, int32_t Y, int32_t Width, int32_t Height) override;
  bool FillPolygon(uint32_t Color, std::span<const TFloatPoint> Points, int32_t Count) override;
  bool DrawVertices(const TTextureInfo* Info, std::span<const TTexVertex> Vertices) override;
  bool DrawColoredVertices(const TTextureInfo* Info,
                           std::span<const TColorTexVertex> Vertices) override;
  bool DrawSprite(int32_t X, int32_t Y, const TTextureInfo* Info, int32_t SrcX, int32_t SrcY,
                  int32_t Width, int32_t Height) override;
  bool DrawSpriteEx(int32_t X, int32_t Y, const TTextureInfo* Info, int32_t SrcX, int32_t SrcY,
                    int32_t Width, int32_t Height, int32_t Alpha, int32_t Intensity,
                    int32_t Angle, int32_t Scale) override;
  bool BeginScene() override;
  bool EndScene() override;
  bool Present() override;

  // What the last Initialize failed on, with the platform's result in hex; empty after a
  // success.
  const std::string& LastError() const { return FLastError; }

private:
  D3DFORMAT ChooseBackBufferFormat(int32_t BitsPerPixel, bool Fullscreen);
  TComPtr<IDirect3DDevice9> CreateD3DDevice(HWND Window, int32_t Width, int32_t Height,
                                            D3DFORMAT Format, bool Fullscreen);
  // Skips the platform call when Texture is already bound, so repeated sprites cost nothing;
  // keeps the bound texture alive until another is bound.
  void BindTexture(DWORD Stage, IDirect3DBaseTexture9* Texture);

  HWND FHandle;
  TComPtr<IDirect3D9> FD3D;
  TComPtr<IDirect3DDevice9> FDevice;
  D3DCAPS9 FCaps{};
  D3DDISPLAYMODE FDisplayMode{};
  TBlendMode FBlendMode = bmOpaque;
  bool FCentered = false;
  TComPtr<IDirect3DBaseTexture9> FLastTexture;
  std::string FLastError;
};

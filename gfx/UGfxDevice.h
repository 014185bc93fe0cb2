// The abstract 2-D graphics device the whole game draws through, and its records.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ComPtr.h"

struct IDirect3DTexture9;

enum TBlendMode : uint8_t { bmOpaque, bmAlphaTest, bmAlphaBlend };

struct TFloatPoint {
  float X;
  float Y;
};

// Pre-transformed vertices: screen pixels, RHW 1.0, texture coordinates 0..1 across the
// texture surface.
struct TTexVertex {
  float X, Y, Z, RHW;
  float U, V;
};

struct TColorTexVertex {
  float X, Y, Z, RHW;
  uint32_t Color;  // 0xAARRGGBB
  float U, V;
};

// One texture: made by CreateTexture, owned by the caller, given back with FreeTexture.
// The image fills the top-left Width x Height of the TexWidth x TexHeight surface.
struct TTextureInfo {
  TTextureInfo();
  ~TTextureInfo();  // defined where the platform texture type is complete
  TTextureInfo(const TTextureInfo&) = delete;
  TTextureInfo& operator=(const TTextureInfo&) = delete;

  int32_t Width = 0;
  int32_t Height = 0;
  int32_t TexWidth = 0;
  int32_t TexHeight = 0;
  uint32_t Format = 0;
  TComPtr<IDirect3DTexture9> Texture;  // null when the platform refused the texture
};

// A device is bound to one window (its implementation's constructor takes the handle).
// Calling order: Initialize; per frame Clear, BeginScene, draws and blend-mode changes,
// EndScene, Present; at the end Shutdown. No operation throws.
class TGfxDevice {
public:
  virtual ~TGfxDevice();

  virtual void Shutdown() = 0;
  virtual bool Initialize(int32_t Width, int32_t Height, int32_t BitsPerPixel,
                          bool Fullscreen) = 0;
  virtual void SetBlendMode(TBlendMode Mode) = 0;
  virtual void SetCentered(bool Value) = 0;
  virtual TTextureInfo* CreateTexture(int32_t Width, int32_t Height) = 0;
  virtual bool FreeTexture(TTextureInfo* Info) = 0;
  // Source row r starts at Source + r * Pitch bytes; Pitch may be negative. False when nothing
  // was written: no texture, a failed lock, or a source depth the surface cannot take.
  virtual bool WritePixels(TTextureInfo* Info, const void* Source, int32_t Width,
                           int32_t Height, int32_t BitsPerPixel, int32_t Pitch,
                           const uint32_t* Palette) = 0;
  virtual bool GetTextureSize(const TTextureInfo* Info, int32_t* Width, int32_t* Height) = 0;
  virtual bool Clear(uint32_t Color) = 0;
  virtual bool ClearRect(uint32_t Color, int32_t X, int32_t Y, int32_t Width,
                         int32_t Height) = 0;
  virtual bool FillPolygon(uint32_t Color, std::span<const TFloatPoint> Points,
                           int32_t Count) = 0;
  virtual bool DrawVertices(const TTextureInfo* Info, std::span<const TTexVertex> Vertices) = 0;
  virtual bool DrawColoredVertices(const TTextureInfo* Info,
                                   std::span<const TColorTexVertex> Vertices) = 0;
  virtual bool DrawSprite(int32_t X, int32_t Y, const TTextureInfo* Info, int32_t SrcX,
                          int32_t SrcY, int32_t Width, int32_t Height) = 0;
  virtual bool DrawSpriteEx(int32_t X, int32_t Y, const TTextureInfo* Info, int32_t SrcX,
                            int32_t SrcY, int32_t Width, int32_t Height, int32_t Alpha,
                            int32_t Intensity, int32_t Angle, int32_t Scale) = 0;
  virtual bool BeginScene() = 0;
  virtual bool EndScene() = 0;
  virtual bool Present() = 0;
};

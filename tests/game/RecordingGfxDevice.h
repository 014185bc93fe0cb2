// A graphics device that draws nothing and records every call with its arguments.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/UGfxDevice.h"

// Keeps a log of graphics calls that a test can compare with what it expected the game to ask for.
// The class overrides the TGfxDevice interface, so code under test can be handed it in place of a
// drawing device, and the log is a public vector of TGfxCall entries in call order. An entry holds
// plain values, apart from the texture, which it only points to.
struct TGfxCall {
  std::string Name;
  std::vector<int64_t> Args;        // integer and colour arguments in declared order
  // The pointer does not keep the texture record alive, so look through it only while the record
  // exists; null means the call was recorded without one.
  const TTextureInfo* Info = nullptr;
  // Held by value, since the span given to FillPolygon only borrows storage that may be gone when
  // the test reads the entry.
  std::vector<TFloatPoint> Points;  // FillPolygon's points, all of the sequence given
};

class TRecordingGfxDevice final : public TGfxDevice {
public:
  std::vector<TGfxCall> Calls;

  void Shutdown() override;
  bool Initialize(int32_t Width, int32_t Height, int32_t BitsPerPixel,
                  bool Fullscreen) override;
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

private:
  // There is no parameter for points, so they have to be put into the entry separately.
  void Record(std::string Name, std::vector<int64_t> Args = {},
              const TTextureInfo* Info = nullptr);
};

// A graphics device that draws nothing and records every call with its arguments, for the
// tests of the layers above the device: the actors, the texture loader, the game.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/UGfxDevice.h"

struct TGfxCall {
  std::string Name;
  std::vector<int64_t> Args;        // integer and colour arguments in declared order
  const TTextureInfo* Info = nullptr;
  std::vector<TFloatPoint> Points;  // FillPolygon's points, all of the sequence given
};

// One DrawSpriteEx call, every argument.
struct TSpriteCall {
  int32_t X, Y;
  const TTextureInfo* Info;
  int32_t SrcX, SrcY, Width, Height, Alpha, Intensity, Angle, Scale;
  bool operator==(const TSpriteCall&) const = default;
};

// What WritePixels was given, the rows copied.
struct TWriteCall {
  TTextureInfo* Info;
  int32_t Width, Height, BitsPerPixel, Pitch;
  bool HasPalette;
  std::vector<uint32_t> Palette;  // 256 entries when given
  std::vector<uint8_t> Rows;      // Height rows of Width * BitsPerPixel / 8 bytes, top first
};

class TRecordingGfxDevice final : public TGfxDevice {
public:
  // What CreateTexture hands back: a record with a platform texture that only counts its
  // references, a record without one, or nothing.
  enum class TCreateMode { Normal, NullTexture, ReturnNull };

  ~TRecordingGfxDevice() override;

  std::vector<TGfxCall> Calls;
  std::vector<TWriteCall> Writes;
  TCreateMode CreateMode = TCreateMode::Normal;
  // Records made by CreateTexture and not yet given back to FreeTexture.
  int32_t LiveRecords = 0;
  // Platform textures of every recording device still referenced, to find leaks.
  static int32_t LiveTextures;

  // The DrawSpriteEx calls among Calls, in order.
  std::vector<TSpriteCall> Sprites() const;
  // How many calls of this name were made.
  int64_t CountOf(const std::string& Name) const;
  // The last call of this name; an empty call when there was none.
  TGfxCall LastOf(const std::string& Name) const;

  void Shutdown() override;
  bool Initialize(int32_t Width, int32_t Height, int32_t BitsPerPixel,
                  bool Fullscreen) override;
  void SetBlendMode(TBlendMode Mode) override;
  void SetCentered(bool Value) override;
  TTextureInfo* CreateTexture(int32_t Width, int32_t Height) override;
  // Deletes a record this device made; other records are only recorded.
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
  void Record(std::string Name, std::vector<int64_t> Args = {},
              const TTextureInfo* Info = nullptr);

  std::vector<TTextureInfo*> FMade;  // records of CreateTexture not yet freed
};

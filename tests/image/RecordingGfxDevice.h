// A TGfxDevice that records the texture calls the loader makes, copies what WritePixels is
// given, and counts live records and platform textures so that tests can check for leaks.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/UGfxDevice.h"

class TRecordingGfxDevice : public TGfxDevice {
public:
  // Normal gives a record with a texture, ReturnNull gives no record at all, and NullTexture gives
  // a record whose Texture stays empty. The last two let tests drive the caller's failure paths.
  enum class TCreateMode { Normal, ReturnNull, NullTexture };

  struct TWriteCall {
    // Stored as a bare pointer that owns nothing; it dangles once the record is freed.
    TTextureInfo* Info;
    int32_t Width, Height, BitsPerPixel, Pitch;
    bool HasPalette;
    std::vector<uint32_t> Palette;       // 256 entries when given
    // Rows are packed without the padding that Pitch implies, and 15-bit pixels take two bytes
    // each.
    std::vector<uint8_t> Rows;           // Height rows of Width * BitsPerPixel / 8 bytes, top first
  };

  TCreateMode CreateMode = TCreateMode::Normal;
  int32_t CreateCalls = 0, FreeCalls = 0;
  int32_t LastCreateWidth = 0, LastCreateHeight = 0;
  // For comparing addresses only: FreeTexture deletes the record right after noting it here.
  TTextureInfo* LastFreed = nullptr;
  std::vector<TWriteCall> Writes;
  // Raised for each record made and lowered for each non-null one freed, so a null result or a
  // null free leaves it unchanged.
  int32_t LiveRecords = 0;
  // Static because a texture has no link to its device, and it falls only when the last reference
  // goes. It therefore spans all devices in the process, and a leak in one test shows up in the
  // next.
  static int32_t LiveTextures;

  void Shutdown() override {}
  bool Initialize(int32_t, int32_t, int32_t, bool) override { return true; }
  void SetBlendMode(TBlendMode) override {}
  void SetCentered(bool) override {}
  TTextureInfo* CreateTexture(int32_t Width, int32_t Height) override;
  bool FreeTexture(TTextureInfo* Info) override;
  bool WritePixels(TTextureInfo* Info, const void* Source, int32_t Width, int32_t Height,
                   int32_t BitsPerPixel, int32_t Pitch, const uint32_t* Palette) override;
  bool GetTextureSize(const TTextureInfo*, int32_t*, int32_t*) override { return false; }
  bool Clear(uint32_t) override { return true; }
  bool ClearRect(uint32_t, int32_t, int32_t, int32_t, int32_t) override { return true; }
  bool FillPolygon(uint32_t, std::span<const TFloatPoint>, int32_t) override { return true; }
  bool DrawVertices(const TTextureInfo*, std::span<const TTexVertex>) override { return true; }
  bool DrawColoredVertices(const TTextureInfo*, std::span<const TColorTexVertex>) override { return true; }
  bool DrawSprite(int32_t, int32_t, const TTextureInfo*, int32_t, int32_t, int32_t, int32_t) override {
    return true;
  }
  bool DrawSpriteEx(int32_t, int32_t, const TTextureInfo*, int32_t, int32_t, int32_t, int32_t, int32_t,
                    int32_t, int32_t, int32_t) override {
    return true;
  }
  bool BeginScene() override { return true; }
  bool EndScene() override { return true; }
  bool Present() override { return true; }
};

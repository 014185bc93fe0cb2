// A graphics device that draws nothing and records every DrawSpriteEx call, for actor tests.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/UGfxDevice.h"

// Keeps the arguments of each extended sprite draw in a list, in call order, while the other
// overrides only raise one shared counter. A test can therefore compare whole draws by value and
// check that nothing else reached the device. Neither the list nor the counter is reset here, so
// both build up over the device's life.
struct TSpriteCall {
  int32_t X, Y;
  // Held without ownership and compared by address: equal-looking textures in two objects count as
  // different.
  const TTextureInfo* Info;
  int32_t SrcX, SrcY, Width, Height, Alpha, Intensity, Angle, Scale;
  bool operator==(const TSpriteCall&) const = default;
};

class TRecordingGfxDevice : public TGfxDevice {
public:
  std::vector<TSpriteCall> Sprites;
  int32_t OtherCalls = 0;  // every operation but DrawSpriteEx

  void Shutdown() override { ++OtherCalls; }
  bool Initialize(int32_t, int32_t, int32_t, bool) override { return Count(); }
  void SetBlendMode(TBlendMode) override { ++OtherCalls; }
  void SetCentered(bool) override { ++OtherCalls; }
  TTextureInfo* CreateTexture(int32_t, int32_t) override {
    ++OtherCalls;
    // No texture exists to hand out, so this is the one override that reports failure.
    return nullptr;
  }
  bool FreeTexture(TTextureInfo*) override { return Count(); }
  bool WritePixels(TTextureInfo*, const void*, int32_t, int32_t, int32_t, int32_t,
                   const uint32_t*) override {
    return Count();
  }
  bool GetTextureSize(const TTextureInfo*, int32_t*, int32_t*) override { return Count(); }
  bool Clear(uint32_t) override { return Count(); }
  bool ClearRect(uint32_t, int32_t, int32_t, int32_t, int32_t) override { return Count(); }
  bool FillPolygon(uint32_t, std::span<const TFloatPoint>, int32_t) override { return Count(); }
  bool DrawVertices(const TTextureInfo*, std::span<const TTexVertex>) override { return Count(); }
  bool DrawColoredVertices(const TTextureInfo*, std::span<const TColorTexVertex>) override {
    return Count();
  }
  bool DrawSprite(int32_t, int32_t, const TTextureInfo*, int32_t, int32_t, int32_t,
                  int32_t) override {
    return Count();
  }
  bool DrawSpriteEx(int32_t X, int32_t Y, const TTextureInfo* Info, int32_t SrcX, int32_t SrcY,
                    int32_t Width, int32_t Height, int32_t Alpha, int32_t Intensity,
                    int32_t Angle, int32_t Scale) override {
    // Filled by position, so the field order of TSpriteCall must match this list; two swapped
    // integers would still compile.
    Sprites.push_back({X, Y, Info, SrcX, SrcY, Width, Height, Alpha, Intensity, Angle, Scale});
    return true;
  }
  bool BeginScene() override { return Count(); }
  bool EndScene() override { return Count(); }
  bool Present() override { return Count(); }

private:
  // Lets a bool override count itself and report success in one expression.
  bool Count() {
    ++OtherCalls;
    return true;
  }
};

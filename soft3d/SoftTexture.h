// A texture of the software Direct3D 9: A8R8G8B8 texels in system memory with a mip chain;
// level 0 is what the sampler reads, and the only level with storage until another is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/D3D9Api.h"
#include "soft3d/Surface.h"

// The textures of one device that are still alive, so that SetTexture can refuse a pointer
// that is not (or no longer) one of them instead of reading through it.
class TTextureRegistry {
public:
  void Add(const IDirect3DBaseTexture9* Texture) { FLive.insert(Texture); }
  void Remove(const IDirect3DBaseTexture9* Texture) { FLive.erase(Texture); }
  bool Contains(const IDirect3DBaseTexture9* Texture) const { return FLive.count(Texture) != 0; }

private:
  std::unordered_set<const IDirect3DBaseTexture9*> FLive;
};

class TSoftTexture final : public IDirect3DTexture9 {
public:
  // The number of levels of a full chain down to 1x1, each max(1, previous / 2).
  static UINT FullChainLength(UINT Width, UINT Height);

  // Width, Height and Levels already checked by the device (Levels 1 .. full chain). With
  // SwapRedBlue the sampler reads level 0 with red and blue exchanged (a device drawing in
  // R, G, B, X order), from a mirrored copy made when level 0 is unlocked; LockRect still
  // hands out A8R8G8B8. Throws std::bad_alloc when the memory cannot be had.
  TSoftTexture(UINT Width, UINT Height, UINT Levels, std::shared_ptr<TTextureRegistry> Registry,
               bool SwapRedBlue = false);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                   DWORD Flags) override;
  HRESULT UnlockRect(UINT Level) override;

  UINT LevelCount() const { return static_cast<UINT>(FLevels.size()); }
  UINT LevelWidth(UINT Level) const { return FLevels[Level].Width; }
  UINT LevelHeight(UINT Level) const { return FLevels[Level].Height; }
  // Bytes of texel storage held now, over every level.
  size_t TexelBytes() const;
  // Level 0 for the sampler.
  TTexelView TopLevel() const;

private:
  ~TSoftTexture() override;

  struct TLevel {
    UINT Width;
    UINT Height;
    std::vector<uint32_t> Texels;
    bool Locked = false;
  };

  static void AllocateLevel(TLevel& Level);

  ULONG FReferences = 1;
  std::vector<TLevel> FLevels;
  bool FSwapRedBlue;
  std::vector<uint32_t> FSampled;  // level 0 mirrored, with FSwapRedBlue
  std::shared_ptr<TTextureRegistry> FRegistry;
};

// Texture storage, mip chain and locking.
#include "soft3d/SoftTexture.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

// An 8x2 texture gives 8x2, 4x1, 2x1 and 1x1, so 4 levels: the shorter side stays at 1 while the
// longer one goes on halving.
UINT TSoftTexture::FullChainLength(UINT Width, UINT Height) {
  UINT Levels = 1;
  while (Width > 1 || Height > 1) {
    Width = std::max(1u, Width / 2);
    Height = std::max(1u, Height / 2);
    ++Levels;
  }
  return Levels;
}

TSoftTexture::TSoftTexture(UINT Width, UINT Height, UINT Levels,
                           std::shared_ptr<TTextureRegistry> Registry, bool SwapRedBlue)
    : FSwapRedBlue(SwapRedBlue), FRegistry(std::move(Registry)) {
  FLevels.reserve(Levels);
  for (UINT Level = 0; Level < Levels; ++Level) {
    FLevels.push_back(TLevel{Width, Height, {}});
    Width = std::max(1u, Width / 2);
    Height = std::max(1u, Height / 2);
  }
  // A fresh managed texture reads back as zero. Only level 0 is sampled; the smaller levels
  // get their storage when they are first locked (a third more memory otherwise).
  AllocateLevel(FLevels.front());
  // Zero is its own mirror.
  if (FSwapRedBlue) FSampled = FLevels.front().Texels;
  // Registration comes last, after the allocations that can throw. A constructor that throws runs
  // no destructor, so an earlier entry would stay in the registry as a dangling address.
  FRegistry->Add(this);
}

void TSoftTexture::AllocateLevel(TLevel& Level) {
  // A level that already has texels keeps them, so locking it again does not erase its contents.
  if (Level.Texels.empty())
    Level.Texels.assign(static_cast<size_t>(Level.Width) * Level.Height, 0u);
}

// From here on SetTexture refuses this address.
TSoftTexture::~TSoftTexture() { FRegistry->Remove(this); }

ULONG TSoftTexture::AddRef() { return ++FReferences; }

ULONG TSoftTexture::Release() {
  const ULONG Left = --FReferences;
  if (Left == 0) delete this;
  return Left;
}

HRESULT TSoftTexture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                               DWORD) {
  if (pLockedRect == nullptr || Level >= FLevels.size()) return D3DERR_INVALIDCALL;
  TLevel& Target = FLevels[Level];
  if (Target.Locked) return D3DERR_INVALIDCALL;
  const int64_t Width = Target.Width;
  const int64_t Height = Target.Height;
  int64_t Left = 0;
  int64_t Top = 0;
  if (pRect != nullptr) {
    // Right and bottom are exclusive, and an empty rectangle is refused.
    if (pRect->left < 0 || pRect->top < 0 || pRect->left >= pRect->right ||
        pRect->top >= pRect->bottom || pRect->right > Width || pRect->bottom > Height)
      return D3DERR_INVALIDCALL;
    Left = pRect->left;
    Top = pRect->top;
  }
  try {
    // Allocation precedes setting Locked, so a failure leaves the level unlocked and the call can
    // be repeated.
    AllocateLevel(Target);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  Target.Locked = true;
  // The pitch is in bytes and spans the whole level even for a partial lock, while the offset
  // below counts texels. On a level 64 wide, a rectangle at left 8, top 2 gives pitch 256 and
  // starts at texel 136.
  pLockedRect->Pitch = static_cast<INT>(Width * 4);
  pLockedRect->pBits = Target.Texels.data() + Top * Width + Left;
  return D3D_OK;
}

HRESULT TSoftTexture::UnlockRect(UINT Level) {
  if (Level >= FLevels.size() || !FLevels[Level].Locked) return D3DERR_INVALIDCALL;
  // With FSwapRedBlue, draws see new texels only from this point, and the whole level is mirrored
  // however small the locked rectangle was.
  FLevels[Level].Locked = false;
  if (Level == 0 && FSwapRedBlue)
    std::transform(FLevels[0].Texels.begin(), FLevels[0].Texels.end(), FSampled.begin(),
                   SwapRedBlue);
  return D3D_OK;
}

size_t TSoftTexture::TexelBytes() const {
  size_t Bytes = 0;
  for (const TLevel& Level : FLevels) Bytes += Level.Texels.size() * sizeof(uint32_t);
  Bytes += FSampled.size() * sizeof(uint32_t);
  return Bytes;
}

// Both arrays get their size in the constructor and keep it, so the pointer stays valid for the
// texture's life. Rows are packed, hence a pitch equal to the width.
TTexelView TSoftTexture::TopLevel() const {
  const TLevel& Top = FLevels.front();
  return TTexelView{FSwapRedBlue ? FSampled.data() : Top.Texels.data(), static_cast<int32_t>(Top.Width),
                    static_cast<int32_t>(Top.Height), static_cast<int32_t>(Top.Width)};
}

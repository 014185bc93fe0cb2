/*
 * Stands in for a graphics device by logging texture calls and handing out textures that hold no
 * pixels. CreateTexture makes a record and, in Normal mode, attaches a counted texture to it;
 * FreeTexture deletes the record again. WritePixels copies its input into Writes, so tests can
 * inspect it after the source is gone. Two counters, one for records and one for textures, return
 * to zero when everything made has been released.
 */
#include "tests/image/RecordingGfxDevice.h"

#include <cstring>

#include "platform/D3D9Api.h"

int32_t TRecordingGfxDevice::LiveTextures = 0;

namespace {

// A platform texture that only counts references; the loader never locks it itself.
class TCountedTexture : public IDirect3DTexture9 {
public:
  TCountedTexture() { ++TRecordingGfxDevice::LiveTextures; }
  ULONG AddRef() override { return ++FRefs; }
  ULONG Release() override {
    const ULONG Left = --FRefs;
    if (Left == 0) delete this;
    return Left;
  }
  // Fails as E_FAIL: the loader must never write through it.
  HRESULT LockRect(UINT, D3DLOCKED_RECT*, const RECT*, DWORD) override {
    return static_cast<HRESULT>(0x80004005);
  }
  HRESULT UnlockRect(UINT) override { return D3D_OK; }

protected:
  ~TCountedTexture() override { --TRecordingGfxDevice::LiveTextures; }

private:
  // The creator holds the first reference. Attach takes it over without an AddRef, so the last
  // Release brings the count to zero.
  ULONG FRefs = 1;
};

}  // namespace

TTextureInfo* TRecordingGfxDevice::CreateTexture(int32_t Width, int32_t Height) {
  ++CreateCalls;
  LastCreateWidth = Width;
  LastCreateHeight = Height;
  if (CreateMode == TCreateMode::ReturnNull) return nullptr;
  auto* Info = new TTextureInfo;
  ++LiveRecords;
  Info->Width = Width;
  Info->Height = Height;
  Info->TexWidth = Width;
  Info->TexHeight = Height;
  Info->Format = 21;
  if (CreateMode == TCreateMode::Normal) Info->Texture = TComPtr<IDirect3DTexture9>::Attach(new TCountedTexture);
  return Info;
}

bool TRecordingGfxDevice::FreeTexture(TTextureInfo* Info) {
  ++FreeCalls;
  LastFreed = Info;
  if (Info == nullptr) return false;
  --LiveRecords;
  delete Info;
  return true;
}

bool TRecordingGfxDevice::WritePixels(TTextureInfo* Info, const void* Source, int32_t Width,
                                      int32_t Height, int32_t BitsPerPixel, int32_t Pitch,
                                      const uint32_t* Palette) {
  TWriteCall Call{Info, Width, Height, BitsPerPixel, Pitch, Palette != nullptr, {}, {}};
  if (Palette != nullptr) Call.Palette.assign(Palette, Palette + 256);
  // 15-bit pixels occupy 16 bits in memory, so a row of 3 is 6 bytes, not the 5.6 that 15 would
  // give.
  const size_t StoredBits = BitsPerPixel == 15 ? 16 : static_cast<size_t>(BitsPerPixel);
  const size_t RowBytes = (static_cast<size_t>(Width) * StoredBits + 7) / 8;
  for (int32_t Row = 0; Row < Height; ++Row) {
    // Pitch may be negative for bottom-up images: with -12, row 1 starts 12 bytes before Source.
    // Only RowBytes are copied, which leaves out row padding.
    const auto* Start = static_cast<const uint8_t*>(Source) + static_cast<ptrdiff_t>(Row) * Pitch;
    Call.Rows.insert(Call.Rows.end(), Start, Start + RowBytes);
  }
  Writes.push_back(std::move(Call));
  return Info != nullptr;
}

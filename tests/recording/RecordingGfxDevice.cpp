// The recording graphics device: every call with its arguments, texture records that can be
// counted for leaks, and copies of what WritePixels is given.
#include "tests/recording/RecordingGfxDevice.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/D3D9Api.h"

// Stands in for a graphics device by writing down what it is asked to do. Each override first
// passes its name and integer arguments to Record, which appends to Calls, and then answers with a
// fixed result or with whether the texture record was non-null. Tests read the log back through
// Sprites, CountOf and LastOf, while WritePixels also keeps a copy of the pixels in Writes.
// CreateTexture and FreeTexture are the exceptions with real state: they keep FMade and
// LiveRecords in step, and the counted platform texture raises and lowers LiveTextures, which all
// devices share.
int32_t TRecordingGfxDevice::LiveTextures = 0;

namespace {

// A platform texture that only counts references; nothing may lock it.
class TCountedTexture : public IDirect3DTexture9 {
public:
  TCountedTexture() { ++TRecordingGfxDevice::LiveTextures; }
  ULONG AddRef() override { return ++FRefs; }
  // The count starts at 1 for the creator, so one Release without an AddRef destroys the object.
  // Left is copied first because FRefs is gone once delete has run.
  ULONG Release() override {
    const ULONG Left = --FRefs;
    if (Left == 0) delete this;
    return Left;
  }
  // Fails as E_FAIL: the code under test must never write through it.
  HRESULT LockRect(UINT, D3DLOCKED_RECT*, const RECT*, DWORD) override {
    return static_cast<HRESULT>(0x80004005);
  }
  HRESULT UnlockRect(UINT) override { return D3D_OK; }

protected:
  // Protected, so outside code cannot delete the texture and bypass the count; LiveTextures falls
  // only when the last reference is released.
  ~TCountedTexture() override { --TRecordingGfxDevice::LiveTextures; }

private:
  ULONG FRefs = 1;
};

}  // namespace

// Frees the records that were not given back. FreeTexture takes a record out of FMade before
// deleting it, so none is deleted twice here.
TRecordingGfxDevice::~TRecordingGfxDevice() {
  for (TTextureInfo* Info : FMade) delete Info;
}

// Points starts empty and Info defaults to null; callers that have more to add do so through
// Calls.back() right after this. The stored Info is a bare address that may outlive its record, so
// compare it and do not read through it after FreeTexture.
void TRecordingGfxDevice::Record(std::string Name, std::vector<int64_t> Args,
                                 const TTextureInfo* Info) {
  Calls.push_back(TGfxCall{std::move(Name), std::move(Args), Info, {}});
}

std::vector<TSpriteCall> TRecordingGfxDevice::Sprites() const {
  std::vector<TSpriteCall> Sprites;
  for (const TGfxCall& Call : Calls) {
    if (Call.Name != "DrawSpriteEx") continue;
    // Indexes follow the argument list DrawSpriteEx records, which leaves Info out: 0 and 1 are X
    // and Y, 2 is SrcX, 9 is Scale. A change of order there must be made here too. The cast back
    // loses nothing, as these values came from int32_t.
    const auto Arg = [&Call](size_t Index) { return static_cast<int32_t>(Call.Args[Index]); };
    Sprites.push_back(TSpriteCall{Arg(0), Arg(1), Call.Info, Arg(2), Arg(3), Arg(4), Arg(5),
                                  Arg(6), Arg(7), Arg(8), Arg(9)});
  }
  return Sprites;
}

int64_t TRecordingGfxDevice::CountOf(const std::string& Name) const {
  return std::count_if(Calls.begin(), Calls.end(),
                       [&Name](const TGfxCall& Call) { return Call.Name == Name; });
}

TGfxCall TRecordingGfxDevice::LastOf(const std::string& Name) const {
  // Searching from the back finds the newest match, and the result is a copy, so it stays valid
  // when later calls make the vector grow.
  const auto Found = std::find_if(Calls.rbegin(), Calls.rend(),
                                  [&Name](const TGfxCall& Call) { return Call.Name == Name; });
  return Found == Calls.rend() ? TGfxCall{} : *Found;
}

void TRecordingGfxDevice::Shutdown() { Record("Shutdown"); }

bool TRecordingGfxDevice::Initialize(int32_t Width, int32_t Height, int32_t BitsPerPixel,
                                     bool Fullscreen) {
  Record("Initialize", {Width, Height, BitsPerPixel, Fullscreen ? 1 : 0});
  return true;
}

void TRecordingGfxDevice::SetBlendMode(TBlendMode Mode) { Record("SetBlendMode", {Mode}); }

void TRecordingGfxDevice::SetCentered(bool Value) { Record("SetCentered", {Value ? 1 : 0}); }

TTextureInfo* TRecordingGfxDevice::CreateTexture(int32_t Width, int32_t Height) {
  Record("CreateTexture", {Width, Height});
  // The request is already logged at this point, so a refused creation still shows in Calls, with
  // a null Info.
  if (CreateMode == TCreateMode::ReturnNull) return nullptr;
  auto* Info = new TTextureInfo;
  FMade.push_back(Info);
  ++LiveRecords;
  Info->Width = Width;
  Info->Height = Height;
  Info->TexWidth = Width;
  Info->TexHeight = Height;
  // The texture size equals the requested size, with no rounding up to a power of two: a 100 x 30
  // request gives TexWidth 100 and TexHeight 30.
  Info->Format = 21;  // A8R8G8B8
  if (CreateMode == TCreateMode::Normal)
    Info->Texture = TComPtr<IDirect3DTexture9>::Attach(new TCountedTexture);
  // The record did not exist when the call was logged, so its address is added afterwards. This
  // relies on nothing else being recorded in between.
  Calls.back().Info = Info;
  return Info;
}

bool TRecordingGfxDevice::FreeTexture(TTextureInfo* Info) {
  Record("FreeTexture", {}, Info);
  if (Info == nullptr) return false;
  // Looking the address up before touching it means a foreign record, or one already freed, is
  // logged and answered with true but not deleted again.
  const auto Made = std::find(FMade.begin(), FMade.end(), Info);
  if (Made != FMade.end()) {
    FMade.erase(Made);
    --LiveRecords;
    delete Info;
  }
  return true;
}

bool TRecordingGfxDevice::WritePixels(TTextureInfo* Info, const void* Source, int32_t Width,
                                      int32_t Height, int32_t BitsPerPixel, int32_t Pitch,
                                      const uint32_t* Palette) {
  Record("WritePixels", {Width, Height, BitsPerPixel, Pitch}, Info);
  TWriteCall Call{Info, Width, Height, BitsPerPixel, Pitch, Palette != nullptr, {}, {}};
  // Reads 256 entries whatever the bit depth, so a caller that passes a palette must supply that
  // many.
  if (Palette != nullptr) Call.Palette.assign(Palette, Palette + 256);
  if (Source != nullptr) {
    // 15-bit pixels occupy 16 bits in memory. The row size is then rounded up to whole bytes: 3
    // pixels at 15 bits take 48 bits, so 6 bytes, and 3 pixels at 4 bits take 12 bits, so 2 bytes.
    const size_t StoredBits = BitsPerPixel == 15 ? 16 : static_cast<size_t>(BitsPerPixel);
    const size_t RowBytes = (static_cast<size_t>(Width) * StoredBits + 7) / 8;
    for (int32_t Row = 0; Row < Height; ++Row) {
      // The offset is signed, so a negative Pitch steps backwards from Source for images stored
      // bottom row first. Only RowBytes are copied from each row, which leaves the padding out of
      // Rows.
      const auto* Start = static_cast<const uint8_t*>(Source) + static_cast<ptrdiff_t>(Row) * Pitch;
      Call.Rows.insert(Call.Rows.end(), Start, Start + RowBytes);
    }
  }
  Writes.push_back(std::move(Call));
  return Info != nullptr;
}

bool TRecordingGfxDevice::GetTextureSize(const TTextureInfo* Info, int32_t*, int32_t*) {
  Record("GetTextureSize", {}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::Clear(uint32_t Color) {
  // The colour widens from unsigned, so 0xFF000000 is logged as 4278190080 and not as a negative
  // number.
  Record("Clear", {Color});
  return true;
}

bool TRecordingGfxDevice::ClearRect(uint32_t Color, int32_t X, int32_t Y, int32_t Width,
                                    int32_t Height) {
  Record("ClearRect", {Color, X, Y, Width, Height});
  return true;
}

bool TRecordingGfxDevice::FillPolygon(uint32_t Color, std::span<const TFloatPoint> Points,
                                      int32_t Count) {
  Record("FillPolygon", {Color, Count});
  // The whole span is kept even when Count differs from its length, so a test can compare the two.
  Calls.back().Points.assign(Points.begin(), Points.end());
  return true;
}

bool TRecordingGfxDevice::DrawVertices(const TTextureInfo* Info,
                                       std::span<const TTexVertex> Vertices) {
  Record("DrawVertices", {static_cast<int64_t>(Vertices.size())}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::DrawColoredVertices(const TTextureInfo* Info,
                                              std::span<const TColorTexVertex> Vertices) {
  Record("DrawColoredVertices", {static_cast<int64_t>(Vertices.size())}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::DrawSprite(int32_t X, int32_t Y, const TTextureInfo* Info,
                                     int32_t SrcX, int32_t SrcY, int32_t Width,
                                     int32_t Height) {
  Record("DrawSprite", {X, Y, SrcX, SrcY, Width, Height}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::DrawSpriteEx(int32_t X, int32_t Y, const TTextureInfo* Info,
                                       int32_t SrcX, int32_t SrcY, int32_t Width,
                                       int32_t Height, int32_t Alpha, int32_t Intensity,
                                       int32_t Angle, int32_t Scale) {
  Record("DrawSpriteEx", {X, Y, SrcX, SrcY, Width, Height, Alpha, Intensity, Angle, Scale},
         Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::BeginScene() {
  Record("BeginScene");
  return true;
}

bool TRecordingGfxDevice::EndScene() {
  Record("EndScene");
  return true;
}

bool TRecordingGfxDevice::Present() {
  Record("Present");
  return true;
}

// A Direct3D 9 that only records calls and counts references, for the device's tests.
#include "tests/recording/RecordingDirect3D9.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Stands in for Direct3D 9 in tests: calls on its objects are written as text to the recorder's
// list, and nothing is rendered. Install sets a factory that returns a recording Direct3D object,
// whose CreateDevice makes a device, whose CreateTexture makes textures with real memory behind
// them. These objects are named by NextName, passed to Adopt and counted through TRecordedObject,
// so a test can ask for live objects or reference counts. ResultOf lets the configuration make a
// chosen method fail; methods log before they consult it, so a failed call is still recorded.
std::string Hex(uint32_t Value) {
  // The longest text is "0xFFFFFFFF", 11 bytes with its terminator.
  char Text[16];
  std::snprintf(Text, sizeof(Text), "0x%X", Value);
  return Text;
}

std::string Number(double Value) {
  char Text[32];
  // %g drops trailing zeros, so a depth of 1.0f is logged as "1" and 0.5f as "0.5".
  std::snprintf(Text, sizeof(Text), "%g", Value);
  return Text;
}

// Logs whether a pointer was null instead of its address, so the text is the same on every run and
// can be compared literally.
std::string NullOr(const void* Pointer, const char* Name) {
  return Pointer == nullptr ? "null" : Name;
}

int32_t BytesPerPixel(D3DFORMAT Format) {
  switch (Format) {
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: return 2;
    // Any format not listed above counts as four bytes, so a new 16-bit format needs its own case
    // here.
    default: return 4;
  }
}

// Vertices a primitive list of Count primitives reads.
std::size_t VerticesRead(D3DPRIMITIVETYPE Type, UINT Count) {
  // Widened before the arithmetic, so that 3 * N is computed in size_t and not in UINT.
  const std::size_t N = Count;
  switch (Type) {
    case D3DPT_POINTLIST: return N;
    case D3DPT_LINELIST: return 2 * N;
    // The first line needs two vertices and each further one adds one, so 3 lines read 4. No lines
    // must read nothing, hence the separate zero case.
    case D3DPT_LINESTRIP: return N == 0 ? 0 : N + 1;
    case D3DPT_TRIANGLELIST: return 3 * N;
    // Strips and fans both start with three vertices and add one per triangle: 2 triangles read 4.
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return N == 0 ? 0 : N + 2;
  }
  return 0;
}

// The largest surface side the recording device makes, as Direct3D 9 drivers commonly do.
constexpr UINT MaxTextureSide = 16384;

class TRecordingDevice9 final : public IDirect3DDevice9, public TRecordedObject {
public:
  TRecordingDevice9(TD3D9Recorder& Recorder, std::string Name)
      : TRecordedObject(Recorder, std::move(Name)) {}

  ULONG AddRef() override { return AddRefCount(); }
  ULONG Release() override { return ReleaseCount(); }
  // With two base classes, the interface part may lie at another address than the TRecordedObject
  // part. This returns the interface pointer that the tested code holds, which is what RefCount,
  // NameOf and FindTexture compare against.
  const void* Identity() const override { return static_cast<const IDirect3DDevice9*>(this); }

  HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override {
    Log("GetDeviceCaps(" + NullOr(pCaps, "caps") + ")");
    if (pCaps == nullptr) return D3DERR_INVALIDCALL;
    *pCaps = D3DCAPS9{};
    // The caps are already zeroed here, so a configured failure leaves the caller an empty
    // structure and no stale values.
    const HRESULT Result = FRecorder.ResultOf("GetDeviceCaps");
    if (Result != D3D_OK) return Result;
    pCaps->DeviceType = D3DDEVTYPE_HAL;
    pCaps->TextureCaps = FRecorder.Config().TextureCaps;
    pCaps->MaxTextureWidth = MaxTextureSide;
    pCaps->MaxTextureHeight = MaxTextureSide;
    return D3D_OK;
  }
  HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override {
    Log("GetDisplayMode(" + std::to_string(iSwapChain) + ", " + NullOr(pMode, "mode") + ")");
    if (pMode == nullptr) return D3DERR_INVALIDCALL;
    *pMode = D3DDISPLAYMODE{1024, 768, 0, D3DFMT_X8R8G8B8};
    return FRecorder.ResultOf("GetDisplayMode");
  }
  HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                  const RGNDATA* pDirtyRegion) override {
    // The text says only "window" or "null"; the handle itself goes into the pointer list, where a
    // test can check which window was meant.
    Log("Present(" + NullOr(pSourceRect, "rect") + ", " + NullOr(pDestRect, "rect") +
            ", " + NullOr(hDestWindowOverride, "window") + ", " +
            NullOr(pDirtyRegion, "region") + ")",
        {hDestWindowOverride});
    return FRecorder.ResultOf("Present");
  }
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                        D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                        HANDLE* pSharedHandle) override {
    Log("CreateTexture(" + std::to_string(Width) + ", " + std::to_string(Height) + ", " +
        std::to_string(Levels) + ", " + std::to_string(Usage) + ", " +
        std::to_string(Format) + ", " + std::to_string(Pool) + ", " +
        NullOr(ppTexture, "out") + ", " + NullOr(pSharedHandle, "shared") + ")");
    if (ppTexture == nullptr) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    // The out pointer is cleared before this, so both failure paths below leave the caller with
    // null.
    const HRESULT Result = FRecorder.ResultOf("CreateTexture");
    if (Result != D3D_OK) return Result;
    // Sides from 1 to 16384 are accepted, in agreement with the limits GetDeviceCaps reports.
    if (Width == 0 || Height == 0 || Width > MaxTextureSide || Height > MaxTextureSide) {
      return D3DERR_INVALIDCALL;
    }
    *ppTexture = FRecorder.MakeTexture(Width, Height, Format);
    return D3D_OK;
  }
  HRESULT BeginScene() override {
    Log("BeginScene()");
    return FRecorder.ResultOf("BeginScene");
  }
  HRESULT EndScene() override {
    Log("EndScene()");
    return FRecorder.ResultOf("EndScene");
  }
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                DWORD Stencil) override {
    std::string Rects = "null";
    // The rectangles are written out by value, for example "{{0, 0, 8, 8}, {8, 0, 16, 8}}" for
    // two. pRects must hold at least Count entries.
    if (pRects != nullptr) {
      Rects = "{";
      for (DWORD I = 0; I < Count; ++I) {
        const D3DRECT& R = pRects[I];
        Rects += (I == 0 ? "{" : ", {") + std::to_string(R.x1) + ", " + std::to_string(R.y1) +
                 ", " + std::to_string(R.x2) + ", " + std::to_string(R.y2) + "}";
      }
      Rects += "}";
    }
    Log("Clear(" + std::to_string(Count) + ", " + Rects + ", " + Hex(Flags) + ", " +
        Hex(Color) + ", " + Number(Z) + ", " + std::to_string(Stencil) + ")");
    return FRecorder.ResultOf("Clear");
  }
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override {
    Log("SetRenderState(" + std::to_string(State) + ", " + std::to_string(Value) + ")");
    return FRecorder.ResultOf("SetRenderState");
  }
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override {
    Log("SetTexture(" + std::to_string(Stage) + ", " + FRecorder.NameOf(pTexture) + ")",
        {pTexture});
    // Like Direct3D, the device holds the bound texture until another replaces it.
    if (pTexture != nullptr) pTexture->AddRef();
    // The old texture is released only after the new one is referenced. Rebinding a texture that
    // only the device still holds thus takes its count from 1 to 2 and back, and never through
    // zero.
    if (FBound != nullptr) FBound->Release();
    FBound = pTexture;
    return FRecorder.ResultOf("SetTexture");
  }
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                               DWORD Value) override {
    Log("SetTextureStageState(" + std::to_string(Stage) + ", " + std::to_string(Type) + ", " +
        std::to_string(Value) + ")");
    return FRecorder.ResultOf("SetTextureStageState");
  }
  HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override {
    Log("SetSamplerState(" + std::to_string(Sampler) + ", " + std::to_string(Type) + ", " +
        std::to_string(Value) + ")");
    return FRecorder.ResultOf("SetSamplerState");
  }
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                          const void* pVertexStreamZeroData,
                          UINT VertexStreamZeroStride) override {
    // Copies the vertices, since the caller's memory need not outlive the call. A fan of 2
    // triangles with a stride of 20 reads 4 vertices, so 80 bytes are kept.
    std::vector<std::byte> Data;
    if (pVertexStreamZeroData != nullptr) {
      const auto* First = static_cast<const std::byte*>(pVertexStreamZeroData);
      Data.assign(First, First + VerticesRead(PrimitiveType, PrimitiveCount) *
                                     VertexStreamZeroStride);
    }
    Log("DrawPrimitiveUP(" + std::to_string(PrimitiveType) + ", " +
            std::to_string(PrimitiveCount) + ", " + NullOr(pVertexStreamZeroData, "data") +
            ", " + std::to_string(VertexStreamZeroStride) + ")",
        {}, std::move(Data));
    return FRecorder.ResultOf("DrawPrimitiveUP");
  }
  HRESULT SetFVF(DWORD FVF) override {
    Log("SetFVF(" + Hex(FVF) + ")");
    return FRecorder.ResultOf("SetFVF");
  }

private:
  // Called by ReleaseCount when the device's count reaches zero. It gives back the reference
  // SetTexture took, otherwise the bound texture would still count as live. FBound is emptied
  // before the release, so the reference is given back once.
  void OnFinalRelease() override {
    if (IDirect3DBaseTexture9* Bound = std::exchange(FBound, nullptr)) Bound->Release();
  }

  IDirect3DBaseTexture9* FBound = nullptr;
};

class TRecordingDirect3D9 final : public IDirect3D9, public TRecordedObject {
public:
  TRecordingDirect3D9(TD3D9Recorder& Recorder, std::string Name)
      : TRecordedObject(Recorder, std::move(Name)) {}

  ULONG AddRef() override { return AddRefCount(); }
  ULONG Release() override { return ReleaseCount(); }
  const void* Identity() const override { return static_cast<const IDirect3D9*>(this); }

  HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                          D3DFORMAT BackBufferFormat, BOOL bWindowed) override {
    Log("CheckDeviceType(" + std::to_string(Adapter) + ", " + std::to_string(DevType) + ", " +
        std::to_string(AdapterFormat) + ", " + std::to_string(BackBufferFormat) + ", " +
        std::to_string(bWindowed) + ")");
    const auto& Accepted = FRecorder.Config().AcceptedFormats;
    // Both formats must be in AcceptedFormats. The answer does not pass through ResultOf, so an
    // entry in Failures has no effect on this method.
    const bool Known =
        std::find(Accepted.begin(), Accepted.end(), AdapterFormat) != Accepted.end() &&
        std::find(Accepted.begin(), Accepted.end(), BackBufferFormat) != Accepted.end();
    return Known ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                       DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                       IDirect3DDevice9** ppReturnedDeviceInterface) override {
    std::string Params = "null";
    // The fields are turned into text during the call, so later changes to the caller's structure
    // do not alter the record.
    if (const D3DPRESENT_PARAMETERS* P = pPresentationParameters) {
      Params = "{BackBufferWidth=" + std::to_string(P->BackBufferWidth) +
               ", BackBufferHeight=" + std::to_string(P->BackBufferHeight) +
               ", BackBufferFormat=" + std::to_string(P->BackBufferFormat) +
               ", BackBufferCount=" + std::to_string(P->BackBufferCount) +
               ", MultiSampleType=" + std::to_string(P->MultiSampleType) +
               ", MultiSampleQuality=" + std::to_string(P->MultiSampleQuality) +
               ", SwapEffect=" + std::to_string(P->SwapEffect) +
               ", hDeviceWindow=" + NullOr(P->hDeviceWindow, "window") +
               ", Windowed=" + std::to_string(P->Windowed) +
               ", EnableAutoDepthStencil=" + std::to_string(P->EnableAutoDepthStencil) +
               ", AutoDepthStencilFormat=" + std::to_string(P->AutoDepthStencilFormat) +
               ", Flags=" + Hex(P->Flags) +
               ", FullScreen_RefreshRateInHz=" + std::to_string(P->FullScreen_RefreshRateInHz) +
               ", PresentationInterval=" + std::to_string(P->PresentationInterval) + "}";
    }
    Log("CreateDevice(" + std::to_string(Adapter) + ", " + std::to_string(DeviceType) + ", " +
            NullOr(hFocusWindow, "window") + ", " + Hex(BehaviorFlags) + ", " + Params +
            ", " + NullOr(ppReturnedDeviceInterface, "out") + ")",
        {hFocusWindow});
    // The call is already logged by now, so a rejected one still appears in the record.
    if (ppReturnedDeviceInterface == nullptr || pPresentationParameters == nullptr) {
      return D3DERR_INVALIDCALL;
    }
    *ppReturnedDeviceInterface = nullptr;
    const HRESULT Result = FRecorder.ResultOf("CreateDevice");
    if (Result != D3D_OK) return Result;
    *ppReturnedDeviceInterface =
        FRecorder.Adopt(std::make_unique<TRecordingDevice9>(FRecorder, FRecorder.NextName("device")));
    return D3D_OK;
  }
};

}  // namespace

// ---- TRecordedObject

ULONG TRecordedObject::ReleaseCount() {
  // An extra Release is counted and logged, and leaves the count at zero instead of going below
  // it.
  if (FCount == 0) {
    FRecorder.CountOverRelease();
    Log("Release() past zero");
    return 0;
  }
  // Reaching zero does not delete the object; it only runs OnFinalRelease. The recorder can
  // therefore still report a count of 0 for it afterwards.
  if (--FCount == 0) OnFinalRelease();
  return FCount;
}

void TRecordedObject::Log(std::string Text, std::vector<const void*> Pointers,
                          std::vector<std::byte> Data) {
  FRecorder.Record(TRecordedCall{FName, std::move(Text), std::move(Pointers), std::move(Data)});
}

// ---- TRecordingTexture9

TRecordingTexture9::TRecordingTexture9(TD3D9Recorder& Recorder, std::string Name, UINT Width,
                                       UINT Height, D3DFORMAT Format, int32_t PitchPadding)
    : TRecordedObject(Recorder, std::move(Name)),
      FWidth(Width),
      FHeight(Height),
      FFormat(Format),
      FBytesPerPixel(BytesPerPixel(Format)),
      FPitch(static_cast<int32_t>(Width) * BytesPerPixel(Format) + std::max(PitchPadding, 0)),
      FBits(static_cast<std::size_t>(FPitch) * Height) {}

HRESULT TRecordingTexture9::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                                     DWORD Flags) {
  Log("LockRect(" + std::to_string(Level) + ", " + NullOr(pLockedRect, "out") + ", " +
      NullOr(pRect, "rect") + ", " + std::to_string(Flags) + ")");
  // A configured failure returns before FLocked changes, so the texture is not left locked by it.
  const HRESULT Result = FRecorder.ResultOf("LockRect");
  if (Result != D3D_OK) return Result;
  // Only a lock of the whole of level 0 is supported, and a second lock is refused until
  // UnlockRect has been called.
  if (Level != 0 || pLockedRect == nullptr || pRect != nullptr || FLocked) {
    return D3DERR_INVALIDCALL;
  }
  FLocked = true;
  // The pitch includes the configured padding: a width of 3 at 4 bytes per pixel with 8 bytes of
  // padding gives 20. Code that assumes Width * 4 then writes to the wrong place.
  pLockedRect->Pitch = FPitch;
  pLockedRect->pBits = FBits.data();
  return D3D_OK;
}

HRESULT TRecordingTexture9::UnlockRect(UINT Level) {
  Log("UnlockRect(" + std::to_string(Level) + ")");
  if (Level != 0 || !FLocked) return D3DERR_INVALIDCALL;
  // The lock ends before the configured result is looked up, so even an UnlockRect set to fail
  // lets the texture be locked again.
  FLocked = false;
  return FRecorder.ResultOf("UnlockRect");
}

uint32_t TRecordingTexture9::Pixel32(UINT X, UINT Y) const {
  // A position outside the texture or a 16-bit format gives 0, which looks the same as a pixel
  // that really is 0.
  if (X >= FWidth || Y >= FHeight || FBytesPerPixel != 4) return 0;
  uint32_t Pixel = 0;
  // With a pitch of 20, pixel (2, 1) starts at byte 1 * 20 + 2 * 4 = 28. Copying the bytes avoids
  // any demand on their alignment.
  std::memcpy(&Pixel, FBits.data() + static_cast<std::size_t>(Y) * FPitch + X * 4u, 4);
  return Pixel;
}

uint16_t TRecordingTexture9::Pixel16(UINT X, UINT Y) const {
  // The counterpart of Pixel32 for two-byte formats; each of the two returns 0 for the other's
  // textures.
  if (X >= FWidth || Y >= FHeight || FBytesPerPixel != 2) return 0;
  uint16_t Pixel = 0;
  std::memcpy(&Pixel, FBits.data() + static_cast<std::size_t>(Y) * FPitch + X * 2u, 2);
  return Pixel;
}

// Overwrites the row padding as well as the pixels. PaddingUntouched depends on this: fill with a
// value, let the tested code write, then check for the same value.
void TRecordingTexture9::Fill(std::byte Value) { std::fill(FBits.begin(), FBits.end(), Value); }

bool TRecordingTexture9::PaddingUntouched(std::byte Value) const {
  const std::size_t RowBytes = static_cast<std::size_t>(FWidth) * FBytesPerPixel;
  for (UINT Row = 0; Row < FHeight; ++Row) {
    const auto First = FBits.begin() + static_cast<std::ptrdiff_t>(Row) * FPitch;
    // Checks the bytes between the end of the pixels and the next row: bytes 12 to 19 of each row
    // for a width of 3, 4 bytes per pixel and a pitch of 20. Without padding the range is empty
    // and the row passes.
    if (!std::all_of(First + static_cast<std::ptrdiff_t>(RowBytes), First + FPitch,
                     [Value](std::byte B) { return B == Value; })) {
      return false;
    }
  }
  return true;
}

// ---- TD3D9Recorder

TD3D9Recorder::TD3D9Recorder() = default;

TD3D9Recorder::~TD3D9Recorder() {
  // The installed factory captures this recorder and must not outlive it. A recorder that was
  // never installed leaves the current factory alone.
  if (FInstalled) SetDirect3DFactory({});
}

void TD3D9Recorder::Install() {
  // The lambda keeps a pointer to this recorder, so the recorder must stay at the same address
  // while installed.
  SetDirect3DFactory([this](UINT SdkVersion) { return CreateDirect3D9(SdkVersion); });
  FInstalled = true;
}

IDirect3D9* TD3D9Recorder::CreateDirect3D9(UINT SdkVersion) {
  // The object name is empty because no object exists yet. Logging comes before the null return,
  // so a refused creation is recorded too.
  FCalls.push_back(TRecordedCall{"", "Direct3DCreate9(" + std::to_string(SdkVersion) + ")", {}, {}});
  if (FConfig.CreateReturnsNull) return nullptr;
  return Adopt(std::make_unique<TRecordingDirect3D9>(*this, NextName("d3d")));
}

IDirect3DTexture9* TD3D9Recorder::MakeTexture(UINT Width, UINT Height, D3DFORMAT Format) {
  return Adopt(std::make_unique<TRecordingTexture9>(*this, NextName("texture"), Width, Height,
                                                    Format, FConfig.TexturePitchPadding));
}

std::vector<std::string> TD3D9Recorder::Texts(const std::string& Prefix) const {
  std::vector<std::string> Result;
  for (const TRecordedCall& Call : FCalls) {
    // Matches the start of the text only. "SetTexture(" with its parenthesis leaves out
    // SetTextureStageState, and an empty prefix returns all calls.
    if (Call.Text.compare(0, Prefix.size(), Prefix) == 0) Result.push_back(Call.Text);
  }
  return Result;
}

int32_t TD3D9Recorder::LiveObjects() const {
  // Released objects can still be in the list, so its size would not do; only those with a count
  // above zero are live.
  return static_cast<int32_t>(
      std::count_if(FObjects.begin(), FObjects.end(),
                    [](const std::unique_ptr<TRecordedObject>& O) { return O->Count() > 0; }));
}

int32_t TD3D9Recorder::RefCount(const void* Object) const {
  for (const auto& Made : FObjects) {
    if (Made->Identity() == Object) return static_cast<int32_t>(Made->Count());
  }
  // -1 means this recorder knows no such object, as opposed to 0 for one that has been fully
  // released.
  return -1;
}

TRecordingTexture9* TD3D9Recorder::FindTexture(const IDirect3DTexture9* Texture) const {
  for (const auto& Made : FObjects) {
    // The cast gives null if the matching object is not a texture.
    if (Made->Identity() == Texture) return dynamic_cast<TRecordingTexture9*>(Made.get());
  }
  return nullptr;
}

void TD3D9Recorder::Record(TRecordedCall Call) { FCalls.push_back(std::move(Call)); }

HRESULT TD3D9Recorder::ResultOf(const std::string& Method) const {
  // The key is the bare method name, such as "CreateTexture". An entry applies to every call of
  // that method for as long as it is in the configuration.
  const auto Found = FConfig.Failures.find(Method);
  return Found == FConfig.Failures.end() ? D3D_OK : Found->second;
}

std::string TD3D9Recorder::NameOf(const void* Object) const {
  if (Object == nullptr) return "null";
  for (const auto& Made : FObjects) {
    if (Made->Identity() == Object) return Made->Name();
  }
  // A non-null pointer that matches none of this recorder's objects is logged this way and is not
  // dereferenced here.
  return "foreign";
}

std::string TD3D9Recorder::NextName(const std::string& Kind) {
  // A kind seen for the first time starts at 0 and is incremented before use, so names run
  // "texture1", "texture2", with a separate count for each kind.
  return Kind + std::to_string(++FMadeOfKind[Kind]);
}

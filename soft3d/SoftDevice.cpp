// The software device's API surface: argument checks, state, clears, scenes, presentation,
// texture creation and binding, and the hand-over of draws to the fan renderer.
#include "soft3d/SoftDevice.h"

#include <cmath>
#include <cstddef>
#include <new>

#include "platform/PlatformWindow.h"
#include "soft3d/DeviceCaps.h"
#include "soft3d/RenderPath.h"
#include "soft3d/SoftTexture.h"
#include "soft3d/SpanRasterizer.h"

namespace {

// One thread draws (the user-interface thread), so a plain variable serves.
TRenderPath CurrentRenderPath = TRenderPath::Fastest;

// The bound keeps SnapPoint's |X| * 256 within 2^29, which the exact edge arithmetic relies on.
// NaN and infinities fail here as well.
bool IsDrawableCoordinate(float Value) {
  return std::isfinite(Value) && std::fabs(Value) <= MaxCoordinate;
}

}  // namespace

void SetSoftRenderPath(TRenderPath Path) { CurrentRenderPath = Path; }

TRenderPath SoftRenderPath() { return CurrentRenderPath; }

// The window's byte order is read once and holds for the device's life, because colours and
// texture copies are mirrored as they arrive and could not be reinterpreted later.
TSoftDevice::TSoftDevice(IDirect3D9* Parent, HWND Window, int32_t Width, int32_t Height)
    : FParent(Parent),
      FWindow(Window),
      FSwapRedBlue(Window->FrameOrder() == TFrameOrder::Rgbx),
      FBackBuffer(Width, Height),
      FRegistry(std::make_shared<TTextureRegistry>()) {
  FParent->AddRef();
  // This needs FWindow and FBackBuffer already built, and runs before any drawing so that the
  // first frame can also go straight into lent memory.
  TakeLentFrame();
}

TSoftDevice::~TSoftDevice() {
  if (FBackBuffer.IsBorrowed()) FWindow->EndLend();
  // A texture the caller still holds may outlive the device. It shares ownership of the registry,
  // so its destructor can still take itself out of it.
  if (FTexture != nullptr) FTexture->Release();
  FParent->Release();
}

ULONG TSoftDevice::AddRef() { return ++FReferences; }

ULONG TSoftDevice::Release() {
  // The count is copied first because the member no longer exists after delete.
  const ULONG Left = --FReferences;
  if (Left == 0) delete this;
  return Left;
}

HRESULT TSoftDevice::GetDeviceCaps(D3DCAPS9* pCaps) {
  if (pCaps == nullptr) return D3DERR_INVALIDCALL;
  *pCaps = SoftDeviceCaps();
  return D3D_OK;
}

HRESULT TSoftDevice::GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) {
  if (iSwapChain != 0 || pMode == nullptr) return D3DERR_INVALIDCALL;
  int32_t Width = 0;
  int32_t Height = 0;
  // Only the size comes from the window. The refresh rate is reported as 0 and the format is
  // fixed.
  FWindow->DisplaySize(Width, Height);
  *pMode = D3DDISPLAYMODE{static_cast<UINT>(Width), static_cast<UINT>(Height), 0,
                          D3DFMT_X8R8G8B8};
  return D3D_OK;
}

HRESULT TSoftDevice::Present(const RECT* pSourceRect, const RECT* pDestRect,
                             HWND hDestWindowOverride, const RGNDATA*) {
  // A discarding swap chain takes no rectangles.
  if (pSourceRect != nullptr || pDestRect != nullptr) return D3DERR_INVALIDCALL;
  HWND Target = hDestWindowOverride != nullptr ? hDestWindowOverride : FWindow;
  // Merged fills may still be held back, and they belong to this frame, so they must be written
  // before the pixels are handed over.
  FRenderer.Flush();
  if (!FBackBuffer.IsBorrowed()) {
    Target->PresentDiscard(FBackBuffer.Storage(), FBackBuffer.Width(), FBackBuffer.Height());
    FBackBuffer.UseOwnStorage();
  } else if (Target == FWindow) {
    FWindow->PresentLent();
    FBackBuffer.UseOwnStorage();
  } else {
    // Lent memory belongs to FWindow, so another window is given the pixels by address and pitch
    // instead.
    const TSurfaceView View = FBackBuffer.View();
    Target->PresentFrame(View.Pixels, View.Width, View.Height, View.Pitch);
  }
  // The window may lend other memory for the next frame (it was resized, or has just been
  // shown), or none.
  TakeLentFrame();
  return D3D_OK;
}

// Runs at construction and at the end of each successful Present. The address and pitch of the
// back buffer can therefore change from frame to frame while its size stays the same, which is why
// each draw asks FBackBuffer for a fresh view instead of keeping one.
void TSoftDevice::TakeLentFrame() {
  const std::optional<TLentFrame> Lent = FWindow->LendFrame(FBackBuffer.Width(), FBackBuffer.Height());
  if (Lent) {
    FBackBuffer.Borrow(Lent->Pixels, Lent->Pitch);
  } else {
    FBackBuffer.UseOwnStorage();
  }
}

HRESULT TSoftDevice::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                   D3DFORMAT Format, D3DPOOL Pool,
                                   IDirect3DTexture9** ppTexture, HANDLE* pSharedHandle) {
  // The result is cleared right after this check, so every later failure leaves the caller with a
  // null pointer rather than a stale one.
  if (ppTexture == nullptr) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (pSharedHandle != nullptr || Usage != 0 || Format != D3DFMT_A8R8G8B8 ||
      Pool != D3DPOOL_MANAGED)
    return D3DERR_INVALIDCALL;
  if (Width == 0 || Height == 0 || Width > MaxTextureSize || Height > MaxTextureSize)
    return D3DERR_INVALIDCALL;
  // Levels == 0 asks for the full chain. A 256x64 texture has 9 levels, so 0 becomes 9 and 10 is
  // refused.
  const UINT FullChain = TSoftTexture::FullChainLength(Width, Height);
  if (Levels > FullChain) return D3DERR_INVALIDCALL;
  // No exception may cross the API. If the constructor throws, the assignment never happens and
  // *ppTexture stays null.
  try {
    *ppTexture = new TSoftTexture(Width, Height, Levels == 0 ? FullChain : Levels, FRegistry,
                                  FSwapRedBlue);
  } catch (const std::bad_alloc&) {
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  return D3D_OK;
}

HRESULT TSoftDevice::BeginScene() {
  // Scenes do not nest: a second BeginScene fails and leaves the open scene as it is.
  if (FInScene) return D3DERR_INVALIDCALL;
  FInScene = true;
  return D3D_OK;
}

HRESULT TSoftDevice::EndScene() {
  if (!FInScene) return D3DERR_INVALIDCALL;
  FInScene = false;
  // The scene is complete: merged fills are written now rather than at the next call.
  FRenderer.Flush();
  return D3D_OK;
}

HRESULT TSoftDevice::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                           float, DWORD) {
  // There is no depth or stencil buffer to clear.
  if (Flags != D3DCLEAR_TARGET) return D3DERR_INVALIDCALL;
  // Fills held back from earlier draws must land before the clear; written later, they would cover
  // it.
  FRenderer.Flush();
  // FillRect writes the value as given, so the colour is put in the window's order once, for both
  // paths below.
  if (FSwapRedBlue) Color = SwapRedBlue(Color);
  // No rectangles (or a count without them) clears the viewport, which is the whole target.
  if (pRects == nullptr) {
    FBackBuffer.FillRect(0, 0, FBackBuffer.Width(), FBackBuffer.Height(), Color);
    return D3D_OK;
  }
  // Rectangles are filled in the order given, with x2 and y2 exclusive, as in the whole-target
  // fill above.
  for (DWORD Index = 0; Index < Count; ++Index) {
    const D3DRECT& Rect = pRects[Index];
    FBackBuffer.FillRect(Rect.x1, Rect.y1, Rect.x2, Rect.y2, Color);
  }
  return D3D_OK;
}

HRESULT TSoftDevice::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  return FState.SetRenderState(State, Value);
}

HRESULT TSoftDevice::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                          DWORD Value) {
  return FState.SetTextureStageState(Stage, Type, Value);
}

HRESULT TSoftDevice::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) {
  return FState.SetSamplerState(Sampler, Type, Value);
}

HRESULT TSoftDevice::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) {
  // Only stage 0 is sampled; unbinding another stage is harmless.
  if (Stage != 0) return pTexture == nullptr ? D3D_OK : D3DERR_INVALIDCALL;
  // Only a live texture of this device is taken; anything else is refused unread.
  if (pTexture != nullptr && !FRegistry->Contains(pTexture)) return D3DERR_INVALIDCALL;
  // The registry check makes this downcast valid, since only TSoftTexture objects register
  // themselves. A null pointer passes through both casts as null.
  auto* Texture = static_cast<TSoftTexture*>(static_cast<IDirect3DTexture9*>(pTexture));
  // The new reference is taken before the old one is dropped. When the bound texture is bound
  // again and the device holds its last reference, the count goes 1, 2, 1; the other order would
  // reach 0 and delete the texture about to be stored.
  if (Texture != nullptr) Texture->AddRef();
  if (FTexture != nullptr) FTexture->Release();
  FTexture = Texture;
  return D3D_OK;
}

// FFvf == 0 means that no format has been set, and DrawPrimitiveUP refuses to draw then. The
// shortcut leaves 0 out so that DescribeVertexFormat judges it rather than the initial value
// matching it.
HRESULT TSoftDevice::SetFVF(DWORD FVF) {
  // The game sets the format before every draw; an unchanged one needs no new layout.
  if (FVF == FFvf && FVF != 0) return D3D_OK;
  // A refused format changes neither field, so FFvf and FLayout keep describing the same format.
  const std::optional<TVertexLayout> Layout = DescribeVertexFormat(FVF);
  if (!Layout) return D3DERR_INVALIDCALL;
  FFvf = FVF;
  FLayout = *Layout;
  return D3D_OK;
}

HRESULT TSoftDevice::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                     const void* pVertexStreamZeroData,
                                     UINT VertexStreamZeroStride) {
  if (PrimitiveType != D3DPT_TRIANGLEFAN || PrimitiveCount == 0 ||
      PrimitiveCount > MaxPrimitiveCount || pVertexStreamZeroData == nullptr || FFvf == 0 ||
      VertexStreamZeroStride != FLayout.Stride)
    return D3DERR_INVALIDCALL;
  const TPipelineState& State = FState.Pipeline();
  if (!State.Drawable) return D3DERR_INVALIDCALL;
  // A fan of N triangles has N + 2 vertices: two triangles, a quad, read four. Widening before the
  // addition keeps the sum from wrapping.
  const size_t Count = static_cast<size_t>(PrimitiveCount) + 2;
  const auto* Bytes = static_cast<const std::byte*>(pVertexStreamZeroData);
  try {
    // The vector is a member so that its capacity is reused from draw to draw. It is resized to
    // the exact count because DrawFan is given the whole vector.
    FVertices.resize(Count);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // Every vertex is converted and checked before anything is drawn, so one bad vertex refuses the
  // whole fan and leaves the target untouched.
  for (size_t Index = 0; Index < Count; ++Index) {
    TDrawVertex Vertex = ReadVertex(Bytes + Index * FLayout.Stride, FLayout);
    if (FSwapRedBlue) Vertex.Color = SwapRedBlue(Vertex.Color);
    if (!IsDrawableCoordinate(Vertex.X) || !IsDrawableCoordinate(Vertex.Y) ||
        !std::isfinite(Vertex.U) || !std::isfinite(Vertex.V))
      return D3DERR_INVALIDCALL;
    FVertices[Index] = Vertex;
  }
  if (FTexture != nullptr) {
    const TTexelView Texels = FTexture->TopLevel();
    FRenderer.DrawFan(FBackBuffer.View(), &Texels, State, FVertices, CurrentRenderPath);
  } else {
    // With no texture bound the renderer gets a null view and the same state and vertices.
    FRenderer.DrawFan(FBackBuffer.View(), nullptr, State, FVertices, CurrentRenderPath);
  }
  return D3D_OK;
}

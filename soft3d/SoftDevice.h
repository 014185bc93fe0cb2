// The device of the software Direct3D 9: the API surface over the back buffer, the stored
// states, the bound texture and the fan renderer.
#pragma once

#include <memory>
#include <vector>

#include "platform/D3D9Api.h"
#include "soft3d/DeviceState.h"
#include "soft3d/FanRenderer.h"
#include "soft3d/Surface.h"
#include "soft3d/VertexFormat.h"

class TSoftTexture;
class TTextureRegistry;

class TSoftDevice final : public IDirect3DDevice9 {
public:
  // Parent gains a reference for the device's life. Window is where Present goes by default;
  // the device draws in its FrameOrder. Throws std::bad_alloc when the back buffer cannot be
  // had.
  TSoftDevice(IDirect3D9* Parent, HWND Window, int32_t Width, int32_t Height);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDeviceCaps(D3DCAPS9* pCaps) override;
  HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
  HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                  const RGNDATA* pDirtyRegion) override;
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                        D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                        HANDLE* pSharedHandle) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                DWORD Stencil) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
  HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                          const void* pVertexStreamZeroData,
                          UINT VertexStreamZeroStride) override;
  HRESULT SetFVF(DWORD FVF) override;

private:
  ~TSoftDevice() override;
  // Draws the next frame into memory the window lends, when it lends any: its screen
  // buffer, so that presenting copies nothing.
  void TakeLentFrame();

  ULONG FReferences = 1;
  IDirect3D9* FParent;
  HWND FWindow;
  // The window takes R, G, B, X: the device then works in that mirror throughout, its clear
  // and vertex colours and its textures' sampled texels mirrored as they come in, so that
  // every frame comes out in the window's order with the same values.
  bool FSwapRedBlue;
  TSurface FBackBuffer;
  TDeviceState FState;
  std::shared_ptr<TTextureRegistry> FRegistry;
  TSoftTexture* FTexture = nullptr;  // stage 0, one reference held
  DWORD FFvf = 0;
  TVertexLayout FLayout;
  bool FInScene = false;
  std::vector<TDrawVertex> FVertices;
  TFanRenderer FRenderer;
};

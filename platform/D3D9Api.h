// The Direct3D 9 subset the graphics device calls. On Windows this is the real API.
// Elsewhere it is declared here, in our own words from the documented API, and implemented
// by the software renderer in soft3d/. Names and values follow the documentation
// so that the device reads the same on both.
#pragma once

#ifdef _WIN32
#include <d3d9.h>
#else
#include <cstdint>
#include <functional>

#include "platform/Win32Api.h"

using HRESULT = int32_t;
using ULONG = uint32_t;
using HANDLE = void*;
using D3DCOLOR = DWORD;
// Left incomplete, as Present takes it only by pointer.
struct RGNDATA;

constexpr HRESULT D3D_OK = 0;
// Failure codes have the top bit set, so as a signed HRESULT they are negative: 0x8876086A becomes
// -2005530518. A test for failure can therefore look at the sign alone.
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);

constexpr UINT D3DADAPTER_DEFAULT = 0;

enum D3DDEVTYPE : uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };

// Channels are named from the highest bits down, and X marks bits that carry nothing. Full red is
// 0xF800 in R5G6B5 but 0x7C00 in X1R5G5B5, so the two 16-bit layouts can't be swapped without
// converting pixels.
enum D3DFORMAT : uint32_t {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
};

enum D3DPOOL : uint32_t {
  D3DPOOL_DEFAULT = 0,
  D3DPOOL_MANAGED = 1,
  D3DPOOL_SYSTEMMEM = 2,
  D3DPOOL_SCRATCH = 3,
};

// Drawing counts primitives, not vertices: a list of n triangles reads 3n vertices, a strip or fan
// n + 2. A rectangle is thus 2 primitives from 4 vertices as a strip, or from 6 as a list.
enum D3DPRIMITIVETYPE : uint32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

enum D3DSWAPEFFECT : uint32_t {
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3,
};

enum D3DMULTISAMPLE_TYPE : uint32_t { D3DMULTISAMPLE_NONE = 0 };

enum D3DRENDERSTATETYPE : uint32_t {
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_ALPHABLENDENABLE = 27,
};

// Each stage combines its two arguments by its operation, separately for colour and alpha, so
// setting COLOROP leaves the alpha result as it was.
enum D3DTEXTURESTAGESTATETYPE : uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_TEXCOORDINDEX = 11,
};

enum D3DSAMPLERSTATETYPE : uint32_t {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
  D3DSAMP_MIPFILTER = 7,
};

// Values of the states above.
constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;
// As a stage's COLOROP this ends the chain: that stage and those after it take no part.
constexpr DWORD D3DTOP_DISABLE = 1;
constexpr DWORD D3DTOP_SELECTARG1 = 2;
constexpr DWORD D3DTOP_SELECTARG2 = 3;
// Multiplies the arguments as fractions of full scale: a texture value of 255 with a diffuse value
// of 128 gives 128, so white diffuse leaves the texture unchanged.
constexpr DWORD D3DTOP_MODULATE = 4;
constexpr DWORD D3DTEXF_NONE = 0;
constexpr DWORD D3DTEXF_POINT = 1;
constexpr DWORD D3DTEXF_LINEAR = 2;
constexpr DWORD D3DTADDRESS_WRAP = 1;
constexpr DWORD D3DTADDRESS_CLAMP = 3;
constexpr DWORD D3DBLEND_ZERO = 1;
constexpr DWORD D3DBLEND_ONE = 2;
constexpr DWORD D3DBLEND_SRCALPHA = 5;
// Paired with SRCALPHA as the source factor, alpha 255 replaces the target, 0 leaves it alone, and
// 128 mixes about half of each.
constexpr DWORD D3DBLEND_INVSRCALPHA = 6;
constexpr DWORD D3DCMP_NEVER = 1;
// Against an ALPHAREF of 0 this drops pixels of alpha 0 and passes those of 255, the two values a
// colour-keyed texture holds.
constexpr DWORD D3DCMP_NOTEQUAL = 6;
constexpr DWORD D3DCMP_ALWAYS = 8;
constexpr DWORD D3DCULL_NONE = 1;
constexpr DWORD D3DCULL_CW = 2;
constexpr DWORD D3DCULL_CCW = 3;

constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr DWORD D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1;
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0;

constexpr DWORD D3DPTEXTURECAPS_POW2 = 0x2;
// Together with POW2 this forces both sides up to one power of two: a 640 x 480 image needs 1024 x
// 1024, where POW2 alone would allow 1024 x 512.
constexpr DWORD D3DPTEXTURECAPS_SQUAREONLY = 0x20;
constexpr DWORD D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x100;

// Flexible vertex format bits.
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
// The bits also fix the vertex layout in memory: four position floats, a 32-bit colour, then two
// texture floats. All three give 16 + 4 + 8 = 28 bytes, which the stride must match.
constexpr DWORD D3DFVF_TEX1 = 0x100;

// No field has a default, so a record declared without {} holds indeterminate values in whatever
// the caller does not set.
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  DWORD MultiSampleQuality;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT PresentationInterval;
};

// The capability fields this system and its tests read; the real record has more.
struct D3DCAPS9 {
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD Caps;
  DWORD Caps2;
  DWORD Caps3;
  DWORD DevCaps;
  DWORD PrimitiveMiscCaps;
  DWORD RasterCaps;
  DWORD SrcBlendCaps;
  DWORD DestBlendCaps;
  DWORD AlphaCmpCaps;
  DWORD ShadeCaps;
  DWORD TextureCaps;
  DWORD TextureFilterCaps;
  DWORD TextureAddressCaps;
  DWORD MaxTextureWidth;
  DWORD MaxTextureHeight;
  DWORD MaxTextureRepeat;
  DWORD MaxTextureAspectRatio;
  float GuardBandLeft;
  float GuardBandTop;
  float GuardBandRight;
  float GuardBandBottom;
  DWORD MaxTextureBlendStages;
  DWORD MaxSimultaneousTextures;
  DWORD MaxPrimitiveCount;
  DWORD MaxVertexIndex;
  DWORD MaxStreams;
};

struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
};

struct D3DLOCKED_RECT {
  // Bytes from one row to the next, which can exceed the pixels' own size. Row y starts at pBits +
  // y * Pitch; stepping by width times pixel size would skew the image wherever rows are padded.
  INT Pitch;
  void* pBits;
};

// x2 and y2 lie just past the area: 0, 0, 640, 480 covers columns 0 to 639 and rows 0 to 479.
struct D3DRECT {
  LONG x1;
  LONG y1;
  LONG x2;
  LONG y2;
};

// Reference counting as the documented API gives it: a new object holds one reference,
// Release returns the count left and frees the object at zero.
struct IUnknown {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

protected:
  // Protected, so holders of an interface pointer can't delete it and have to go through Release.
  virtual ~IUnknown() = default;
};

struct IDirect3DResource9 : IUnknown {};
// The empty steps let a texture pointer convert to the base type SetTexture takes.
struct IDirect3DBaseTexture9 : IDirect3DResource9 {};

struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
  // pBits may be used only until UnlockRect on the same level. A null pRect locks the whole level.
  virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                           DWORD Flags) = 0;
  virtual HRESULT UnlockRect(UINT Level) = 0;
};

struct IDirect3DDevice9 : IUnknown {
  virtual HRESULT GetDeviceCaps(D3DCAPS9* pCaps) = 0;
  virtual HRESULT GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) = 0;
  virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect,
                          HWND hDestWindowOverride, const RGNDATA* pDirtyRegion) = 0;
  // On success the caller owns the one reference stored in ppTexture, and storing it must not add
  // another.
  virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage,
                                D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                                HANDLE* pSharedHandle) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // A Count of 0 with null pRects clears the whole target; Z and Stencil matter only when Flags
  // ask for those buffers.
  virtual HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color,
                        float Z, DWORD Stencil) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
  virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) = 0;
  virtual HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                       DWORD Value) = 0;
  virtual HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) = 0;
  // The vertices are read during the call, so the caller may reuse or free them once it returns.
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                  const void* pVertexStreamZeroData,
                                  UINT VertexStreamZeroStride) = 0;
  virtual HRESULT SetFVF(DWORD FVF) = 0;
};

struct IDirect3D9 : IUnknown {
  virtual HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                                  D3DFORMAT BackBufferFormat, BOOL bWindowed) = 0;
  virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                               DWORD BehaviorFlags,
                               D3DPRESENT_PARAMETERS* pPresentationParameters,
                               IDirect3DDevice9** ppReturnedDeviceInterface) = 0;
};

// The entry point: a new Direct3D object holding one reference, or null.
IDirect3D9* Direct3DCreate9(UINT SDKVersion);

// Puts another implementation behind Direct3DCreate9 (the recording one of the device's
// tests, or one that fails); an empty function restores the software renderer.
using TDirect3DFactory = std::function<IDirect3D9*(UINT SDKVersion)>;
// A factory's object reaches callers as Direct3DCreate9's result, so it must come with one
// reference for them to release, or be null.
void SetDirect3DFactory(TDirect3DFactory Factory);
#endif

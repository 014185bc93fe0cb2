// The entry point of the software Direct3D 9: Direct3DCreate9, the replaceable factory behind
// it, and the entry object that checks formats and creates devices.
#include "platform/D3D9Api.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/PlatformWindow.h"
#include "soft3d/SoftDevice.h"
#include "soft3d/SpanRasterizer.h"

namespace {

// A local static is built on first use, so a factory can be set even from another file's static
// initialiser.
TDirect3DFactory& Factory() {
  static TDirect3DFactory Instance;
  return Instance;
}

// D3DFMT_UNKNOWN is allowed only in a window, where it stands for the desktop's format;
// CreateDevice replaces it with X8R8G8B8.
bool IsWindowedBackBufferFormat(D3DFORMAT Format) {
  return Format == D3DFMT_X8R8G8B8 || Format == D3DFMT_A8R8G8B8 || Format == D3DFMT_R5G6B5 ||
         Format == D3DFMT_UNKNOWN;
}

bool IsDisplayFormat(D3DFORMAT Format) {
  return Format == D3DFMT_X8R8G8B8 || Format == D3DFMT_R5G6B5;
}

// The object starts with the caller's one reference, and each device adds its own, so it outlives
// the caller's Release while a device still exists. The private destructor leaves Release as the
// way to destroy it.
class TSoftDirect3D9 final : public IDirect3D9 {
public:
  ULONG AddRef() override { return ++FReferences; }
  ULONG Release() override {
    const ULONG Left = --FReferences;
    if (Left == 0) delete this;
    return Left;
  }

  HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                          D3DFORMAT BackBufferFormat, BOOL bWindowed) override {
    // A wrong adapter is an invalid call, while a device type or format that is merely unsupported
    // is reported as not available.
    if (Adapter != D3DADAPTER_DEFAULT) return D3DERR_INVALIDCALL;
    if (DevType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    if (!IsDisplayFormat(AdapterFormat)) return D3DERR_NOTAVAILABLE;
    if (bWindowed) return IsWindowedBackBufferFormat(BackBufferFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    // Full screen: the back buffer takes the display's own format.
    return BackBufferFormat == AdapterFormat ? D3D_OK : D3DERR_NOTAVAILABLE;
  }

  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD,
                       D3DPRESENT_PARAMETERS* pPresentationParameters,
                       IDirect3DDevice9** ppReturnedDeviceInterface) override {
    if (ppReturnedDeviceInterface == nullptr) return D3DERR_INVALIDCALL;
    *ppReturnedDeviceInterface = nullptr;
    if (pPresentationParameters == nullptr || Adapter != D3DADAPTER_DEFAULT)
      return D3DERR_INVALIDCALL;
    if (DeviceType != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
    D3DPRESENT_PARAMETERS& Params = *pPresentationParameters;
    // The device window takes precedence; the focus window serves only when none is given.
    HWND Window = Params.hDeviceWindow != nullptr ? Params.hDeviceWindow : hFocusWindow;
    if (Window == nullptr) return D3DERR_INVALIDCALL;
    if (Params.MultiSampleType != D3DMULTISAMPLE_NONE || Params.EnableAutoDepthStencil)
      return D3DERR_NOTAVAILABLE;
    // Zero passes here and is reported back as 1 on success.
    if (Params.BackBufferCount > 3) return D3DERR_INVALIDCALL;
    const bool Windowed = Params.Windowed != 0;
    D3DFORMAT Format = Params.BackBufferFormat;
    UINT Width = Params.BackBufferWidth;
    UINT Height = Params.BackBufferHeight;
    if (Windowed) {
      if (!IsWindowedBackBufferFormat(Format)) return D3DERR_INVALIDCALL;
      // The back buffer takes the desktop's format, X8R8G8B8.
      if (Format == D3DFMT_UNKNOWN) Format = D3DFMT_X8R8G8B8;
      // Width and height are filled in separately, so a caller may give one and leave the other 0.
      // Clamping at 0 keeps a negative extent from turning into a huge unsigned size; an empty
      // client area is then refused by the size check below.
      const RECT Client = Window->ClientRect();
      if (Width == 0) Width = static_cast<UINT>(std::max<LONG>(Client.right - Client.left, 0));
      if (Height == 0) Height = static_cast<UINT>(std::max<LONG>(Client.bottom - Client.top, 0));
    } else if (CheckDeviceType(Adapter, DeviceType, Format, Format, false) != D3D_OK) {
      // Full screen, the format doubles as the display format, so D3DFMT_UNKNOWN and A8R8G8B8
      // fail. A zero size is not filled in here and is refused below.
      return D3DERR_INVALIDCALL;
    }
    if (Width == 0 || Height == 0 || Width > static_cast<UINT>(MaxTargetSize) ||
        Height > static_cast<UINT>(MaxTargetSize))
      return D3DERR_INVALIDCALL;
    // The window is switched only after the parameter checks, so a call they refuse leaves it as
    // it was.
    if (!Windowed && !Window->SetFullscreen(true)) return D3DERR_NOTAVAILABLE;
    try {
      *ppReturnedDeviceInterface =
          new TSoftDevice(this, Window, static_cast<int32_t>(Width), static_cast<int32_t>(Height));
    } catch (const std::bad_alloc&) {
      return D3DERR_OUTOFVIDEOMEMORY;
    }
    // The caller's structure is written only on success and then holds the values in use: a 0x0
    // request on a 640x480 client area comes back as 640x480. The device itself is not told the
    // format.
    Params.BackBufferFormat = Format;
    Params.BackBufferWidth = Width;
    Params.BackBufferHeight = Height;
    if (Params.BackBufferCount == 0) Params.BackBufferCount = 1;
    return D3D_OK;
  }

private:
  ~TSoftDirect3D9() override = default;

  ULONG FReferences = 1;
};

}  // namespace

IDirect3D9* Direct3DCreate9(UINT SDKVersion) {
  // An installed factory takes over completely; an empty one brings the software implementation
  // back.
  if (Factory()) return Factory()(SDKVersion);
  return new (std::nothrow) TSoftDirect3D9();
}

void SetDirect3DFactory(TDirect3DFactory NewFactory) { Factory() = std::move(NewFactory); }

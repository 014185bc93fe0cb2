// Frames shown in a client area of another size on Windows: the back buffer is copied into a
// swap chain of the client's size with point sampling, so every game pixel becomes a crisp
// square of whole screen pixels. Direct3D's own Present would stretch it with a smooth
// filter, and a back buffer the screen's size would change what the game draws.
#include "platform/FrameTap.h"

#include <algorithm>
#include <vector>

#include "platform/ComPtr.h"
#include "platform/FrameFit.h"
#include "platform/win32/Win32DisplayScale.h"
#include "platform/win32/Win32FittedPresent.h"

namespace {

struct TFittedChain {
  HWND Window = nullptr;
  // The frame's size, known from the first frame presented; the window is fitted to the
  // display's scale then, and again when its DPI changes.
  int32_t FrameWidth = 0;
  int32_t FrameHeight = 0;
  // The chain keeps its device alive, so the device's address names it safely.
  IDirect3DDevice9* Device = nullptr;
  TComPtr<IDirect3DSwapChain9> Chain;
  UINT Width = 0;
  UINT Height = 0;
};

// Never destroyed: a window may go away during static destruction.
std::vector<TFittedChain>& Chains() {
  static auto* All = new std::vector<TFittedChain>();
  return *All;
}

TFittedChain& ChainOf(HWND Window) {
  auto& All = Chains();
  const auto Found = std::find_if(All.begin(), All.end(),
                                  [Window](const TFittedChain& C) { return C.Window == Window; });
  if (Found != All.end()) return *Found;
  All.push_back(TFittedChain{});
  All.back().Window = Window;
  return All.back();
}

bool MakeChain(IDirect3DDevice9& Device, HWND Window, UINT Width, UINT Height, D3DFORMAT Format,
               TFittedChain& Fitted) {
  D3DPRESENT_PARAMETERS Params{};
  Params.BackBufferWidth = Width;
  Params.BackBufferHeight = Height;
  Params.BackBufferFormat = Format;
  Params.BackBufferCount = 1;
  Params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  Params.hDeviceWindow = Window;
  Params.Windowed = TRUE;
  Params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  TComPtr<IDirect3DSwapChain9> Chain;
  if (Device.CreateAdditionalSwapChain(&Params, Chain.ReleaseAndGetAddressOf()) != D3D_OK)
    return false;
  Fitted.Device = &Device;
  Fitted.Chain = std::move(Chain);
  Fitted.Width = Width;
  Fitted.Height = Height;
  return true;
}

}  // namespace

bool PresentFitted(IDirect3DDevice9& Device, HWND Window, HRESULT& Result) {
  if (Window == nullptr) return false;
  TComPtr<IDirect3DSurface9> Frame;
  D3DSURFACE_DESC Desc{};
  if (Device.GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, Frame.ReleaseAndGetAddressOf()) !=
          D3D_OK ||
      Frame->GetDesc(&Desc) != D3D_OK)
    return false;
  TFittedChain& Fitted = ChainOf(Window);
  if (Fitted.FrameWidth == 0) {
    // The first frame: on a scaled display the window grows to a whole multiple of it.
    Fitted.FrameWidth = static_cast<int32_t>(Desc.Width);
    Fitted.FrameHeight = static_cast<int32_t>(Desc.Height);
    FitClientToDisplayScale(Window, Fitted.FrameWidth, Fitted.FrameHeight, WindowDpi(Window));
  }
  RECT Client{};
  if (!GetClientRect(Window, &Client)) return false;
  const auto ClientWidth = static_cast<UINT>(std::max<LONG>(Client.right - Client.left, 0));
  const auto ClientHeight = static_cast<UINT>(std::max<LONG>(Client.bottom - Client.top, 0));
  // A minimised window has no client area; the device's own Present copes with that.
  if ((ClientWidth == Desc.Width && ClientHeight == Desc.Height) || ClientWidth == 0 ||
      ClientHeight == 0) {
    Fitted.Chain = nullptr;
    Fitted.Device = nullptr;
    return false;
  }
  if (Fitted.Device != &Device || Fitted.Width != ClientWidth || Fitted.Height != ClientHeight) {
    Fitted.Chain = nullptr;
    Fitted.Device = nullptr;
    if (!MakeChain(Device, Window, ClientWidth, ClientHeight, Desc.Format, Fitted)) return false;
  }
  TComPtr<IDirect3DSurface9> Target;
  if (Fitted.Chain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, Target.ReleaseAndGetAddressOf()) !=
      D3D_OK)
    return false;
  const TFrameRect Fit =
      FitFrame(static_cast<int32_t>(ClientWidth), static_cast<int32_t>(ClientHeight),
               static_cast<int32_t>(Desc.Width), static_cast<int32_t>(Desc.Height));
  const RECT Place{Fit.Left, Fit.Top, Fit.Left + Fit.Width, Fit.Top + Fit.Height};
  // The bars: the whole chain black, then the frame over it.
  Device.ColorFill(Target.Get(), nullptr, D3DCOLOR_XRGB(0, 0, 0));
  Result = Device.StretchRect(Frame.Get(), nullptr, Target.Get(), &Place, D3DTEXF_POINT);
  if (Result == D3D_OK) Result = Fitted.Chain->Present(nullptr, nullptr, Window, nullptr, 0);
  return true;
}

void RefitToDisplayScale(HWND Window, UINT Dpi) {
  const TFittedChain& Fitted = ChainOf(Window);
  if (Fitted.FrameWidth > 0)
    FitClientToDisplayScale(Window, Fitted.FrameWidth, Fitted.FrameHeight, Dpi);
}

void ForgetFittedPresent(HWND Window) {
  std::erase_if(Chains(), [Window](const TFittedChain& C) { return C.Window == Window; });
}

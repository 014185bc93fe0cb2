// Frames shown in a client area of another size on Windows: the back buffer is copied with
// point sampling into a swap chain of the frame's fitted size, so every game pixel becomes a
// crisp square of whole screen pixels, and that chain is presented unscaled at its place in
// the client area; the black around it is painted when the window erases its background.
// Direct3D's own Present would stretch it with a smooth filter, and a back buffer the
// screen's size would change what the game draws. A chain of the whole client area, blackened
// and presented whole every frame, cost Wine's Direct3D at 3840 x 2160 a third more.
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
  // The client area the chain was made for, and where in it the frame goes.
  UINT Width = 0;
  UINT Height = 0;
  TFrameRect Place;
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

bool MakeChain(IDirect3DDevice9& Device, HWND Window, UINT Width, UINT Height,
               const TFrameRect& Place, D3DFORMAT Format, TFittedChain& Fitted) {
  D3DPRESENT_PARAMETERS Params{};
  Params.BackBufferWidth = static_cast<UINT>(Place.Width);
  Params.BackBufferHeight = static_cast<UINT>(Place.Height);
  Params.BackBufferFormat = Format;
  Params.BackBufferCount = 1;
  // Only a copying chain may be presented into a rect of the client area.
  Params.SwapEffect = D3DSWAPEFFECT_COPY;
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
  Fitted.Place = Place;
  // The black around the frame comes with the erase this asks for.
  InvalidateRect(Window, nullptr, TRUE);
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
  const TFrameRect Fit =
      FitFrame(static_cast<int32_t>(ClientWidth), static_cast<int32_t>(ClientHeight),
               static_cast<int32_t>(Desc.Width), static_cast<int32_t>(Desc.Height));
  if (Fit.Width <= 0 || Fit.Height <= 0) return false;
  if (Fitted.Device != &Device || Fitted.Width != ClientWidth || Fitted.Height != ClientHeight) {
    Fitted.Chain = nullptr;
    Fitted.Device = nullptr;
    if (!MakeChain(Device, Window, ClientWidth, ClientHeight, Fit, Desc.Format, Fitted))
      return false;
  }
  TComPtr<IDirect3DSurface9> Target;
  if (Fitted.Chain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, Target.ReleaseAndGetAddressOf()) !=
      D3D_OK)
    return false;
  const RECT Place{Fit.Left, Fit.Top, Fit.Left + Fit.Width, Fit.Top + Fit.Height};
  Result = Device.StretchRect(Frame.Get(), nullptr, Target.Get(), nullptr, D3DTEXF_POINT);
  if (Result == D3D_OK) Result = Fitted.Chain->Present(nullptr, &Place, Window, nullptr, 0);
  return true;
}

bool PaintFittedBars(HWND Window, HDC Dc) {
  const auto& All = Chains();
  const auto Found = std::find_if(All.begin(), All.end(), [Window](const TFittedChain& C) {
    return C.Window == Window && C.Chain;
  });
  if (Found == All.end() || Dc == nullptr) return false;
  const auto Black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (const TFrameRect& Bar : BorderRects(static_cast<int32_t>(Found->Width),
                                           static_cast<int32_t>(Found->Height), Found->Place)) {
    if (Bar.Width <= 0 || Bar.Height <= 0) continue;
    const RECT Area{Bar.Left, Bar.Top, Bar.Left + Bar.Width, Bar.Top + Bar.Height};
    FillRect(Dc, &Area, Black);
  }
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

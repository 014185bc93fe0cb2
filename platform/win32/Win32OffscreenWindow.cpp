// Offscreen windows on Windows: a hidden Win32 window whose device's back buffer is read
// just before every Present, so tools get the finished frame from the real Direct3D 9.
#include "platform/Window.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/ComPtr.h"
#include "platform/FrameTap.h"
#include "platform/win32/Win32FittedPresent.h"

namespace {

constexpr wchar_t OffscreenClassName[] = L"TMazeOffscreenWindow";

struct TKeptFrame {
  HWND Window = nullptr;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, top row first
  int32_t Width = 0;
  int32_t Height = 0;
};

// Never destroyed: a window may be released during static destruction.
std::vector<TKeptFrame>& KeptFrames() {
  static auto* Frames = new std::vector<TKeptFrame>();
  return *Frames;
}

TKeptFrame* FindKept(HWND Window) {
  auto& Frames = KeptFrames();
  const auto Found = std::find_if(Frames.begin(), Frames.end(),
                                  [Window](const TKeptFrame& Kept) { return Kept.Window == Window; });
  return Found == Frames.end() ? nullptr : &*Found;
}

void RegisterOffscreenClass() {
  static const bool Registered = [] {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof(Class);
    Class.lpfnWndProc = &DefWindowProcW;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = OffscreenClassName;
    return RegisterClassExW(&Class) != 0;
  }();
  if (!Registered) throw std::runtime_error("cannot register the offscreen window class");
}

// Reads the render target through a system-memory copy: a render target itself cannot be
// locked unless the swap chain was made lockable, and a copy works either way.
bool ReadBackBuffer(IDirect3DDevice9& Device, TKeptFrame& Kept) {
  TComPtr<IDirect3DSurface9> BackBuffer;
  if (Device.GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, BackBuffer.ReleaseAndGetAddressOf()) !=
      D3D_OK)
    return false;
  D3DSURFACE_DESC Desc{};
  if (BackBuffer->GetDesc(&Desc) != D3D_OK) return false;
  // The device's windowed back buffer takes the desktop's format, 32 bits on every display
  // this runs on; other formats are not read rather than misread.
  if (Desc.Format != D3DFMT_X8R8G8B8 && Desc.Format != D3DFMT_A8R8G8B8) return false;
  TComPtr<IDirect3DSurface9> Copy;
  if (Device.CreateOffscreenPlainSurface(Desc.Width, Desc.Height, Desc.Format, D3DPOOL_SYSTEMMEM,
                                        Copy.ReleaseAndGetAddressOf(), nullptr) != D3D_OK)
    return false;
  if (Device.GetRenderTargetData(BackBuffer.Get(), Copy.Get()) != D3D_OK) return false;
  D3DLOCKED_RECT Locked{};
  if (Copy->LockRect(&Locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return false;
  const auto Width = static_cast<int32_t>(Desc.Width);
  const auto Height = static_cast<int32_t>(Desc.Height);
  Kept.Pixels.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height));
  const auto* Bytes = static_cast<const uint8_t*>(Locked.pBits);
  for (int32_t Row = 0; Row < Height; ++Row) {
    uint32_t* Target = Kept.Pixels.data() + static_cast<ptrdiff_t>(Row) * Width;
    std::memcpy(Target, Bytes + static_cast<ptrdiff_t>(Row) * Locked.Pitch,
                static_cast<size_t>(Width) * sizeof(uint32_t));
    // The X byte of X8R8G8B8 is undefined; frames are read as opaque.
    for (int32_t Column = 0; Column < Width; ++Column) Target[Column] |= 0xFF000000u;
  }
  Copy->UnlockRect();
  Kept.Width = Width;
  Kept.Height = Height;
  return true;
}

}  // namespace

HWND CreateOffscreenWindow(int32_t Width, int32_t Height) {
  RegisterOffscreenClass();
  // A bare popup: its client area is its whole size, and it is never shown.
  HWND Window = CreateWindowExW(0, OffscreenClassName, L"", WS_POPUP, 0, 0, Width, Height,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (Window == nullptr) {
    throw std::runtime_error("cannot create an offscreen window: system error " +
                             std::to_string(GetLastError()));
  }
  KeptFrames().push_back(TKeptFrame{Window, {}, 0, 0});
  return Window;
}

void DestroyOffscreenWindow(HWND Window) {
  std::erase_if(KeptFrames(), [Window](const TKeptFrame& Kept) { return Kept.Window == Window; });
  ForgetFittedPresent(Window);
  if (Window != nullptr) DestroyWindow(Window);
}

bool ReadPresentedFrame(HWND Window, std::vector<uint32_t>& Pixels, int32_t& Width,
                        int32_t& Height) {
  const TKeptFrame* Kept = FindKept(Window);
  if (Kept == nullptr || Kept->Pixels.empty()) return false;
  Pixels = Kept->Pixels;
  Width = Kept->Width;
  Height = Kept->Height;
  return true;
}

void TapFrameBeforePresent(IDirect3DDevice9& Device, HWND Window) {
  TKeptFrame* Kept = FindKept(Window);
  if (Kept == nullptr) return;
  // A frame that cannot be read leaves none behind, so a tool reports it instead of
  // writing a stale one.
  if (!ReadBackBuffer(Device, *Kept)) {
    Kept->Pixels.clear();
    Kept->Width = Kept->Height = 0;
  }
}

// The software Direct3D 9's API surface: clears, textures and locks, formats, device creation,
// capabilities, reference counts and the refusal of bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformWindow.h"
#include "platform/Window.h"
#include "soft3d/SoftTexture.h"
#include "tests/soft3d/SoftTestSupport.h"

namespace {

constexpr uint32_t ClearColor = 0xFF336699u;

struct TClearCase {
  std::string Name;
  std::vector<D3DRECT> Rects;
  DWORD Count;
  bool NullRects;
  int64_t Cleared;
};

class SoftClear : public testing::TestWithParam<TClearCase> {};

TEST_P(SoftClear, ClearsTheClippedRectangles) {
  const TClearCase& Case = GetParam();
  TSoftFixture Fixture;
  EXPECT_EQ(Fixture.Device().Clear(Case.Count, Case.NullRects ? nullptr : Case.Rects.data(),
                                   D3DCLEAR_TARGET, ClearColor, 1.0f, 0),
            D3D_OK);
  EXPECT_EQ(CountPixels(Fixture.ReadFrame(), ClearColor), Case.Cleared);
}

INSTANTIATE_TEST_SUITE_P(
    MeasuredClears, SoftClear,
    testing::ValuesIn(std::vector<TClearCase>{
        {"NoRectangles", {}, 0, true, 307200},
        {"Rectangle", {{10, 20, 110, 70}}, 1, false, 5000},
        {"ZeroWidth", {{10, 10, 10, 50}}, 1, false, 0},
        {"ZeroHeight", {{10, 10, 50, 10}}, 1, false, 0},
        {"OnePixel", {{10, 10, 11, 11}}, 1, false, 1},
        {"PartlyOutside", {{600, 400, 700, 500}}, 1, false, 3200},
        {"NegativeOrigin", {{-10, -20, 5, 6}}, 1, false, 30},
        {"Inverted", {{50, 50, 40, 60}}, 1, false, 0},
        {"FullyOutside", {{700, 10, 800, 50}}, 1, false, 0},
        {"OneOfTwoEmpty", {{10, 10, 10, 50}, {0, 0, 10, 10}}, 2, false, 100},
        {"CountWithoutRectangles", {}, 1, true, 307200},
        {"RectanglesWithoutCount", {{10, 20, 110, 70}}, 0, false, 0},
    }),
    [](const testing::TestParamInfo<TClearCase>& Info) { return Info.param.Name; });

TEST(SoftDevice, ClearKeepsTheColourAndReadsTheXByteAsOpaque) {
  TSoftFixture Fixture;
  Fixture.Device().Clear(0, nullptr, D3DCLEAR_TARGET, 0x12345678u, 1.0f, 0);
  EXPECT_EQ(Fixture.ReadFrame()[0], 0xFF345678u);
  EXPECT_EQ(Fixture.Device().Clear(0, nullptr, 0x2, 0, 1.0f, 0), D3DERR_INVALIDCALL);
}

TEST(SoftDevice, TexturesHaveTheFullMipChainWithStorageOnDemand) {
  struct TCase {
    UINT Width, Height, Levels;
  } Cases[] = {{100, 50, 7}, {256, 256, 9}, {64, 32, 7}, {640, 480, 10}, {3, 1000, 10}, {1, 1, 1}};
  TSoftFixture Fixture;
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.Width << "x" << Case.Height);
    IDirect3DTexture9* Texture = nullptr;
    ASSERT_EQ(Fixture.Device().CreateTexture(Case.Width, Case.Height, 0, 0, D3DFMT_A8R8G8B8,
                                             D3DPOOL_MANAGED, &Texture, nullptr),
              D3D_OK);
    D3DLOCKED_RECT Locked{};
    ASSERT_EQ(Texture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(Locked.Pitch, static_cast<INT>(Case.Width * 4));
    EXPECT_EQ(*static_cast<uint32_t*>(Locked.pBits), 0u);
    EXPECT_EQ(Texture->UnlockRect(0), D3D_OK);
    const size_t TopBytes = size_t{Case.Width} * Case.Height * 4;
    EXPECT_EQ(static_cast<TSoftTexture*>(Texture)->TexelBytes(), TopBytes)
        << "only level 0 has storage before another level is locked";
    EXPECT_EQ(Texture->LockRect(Case.Levels - 1, &Locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(Locked.Pitch, 4);
    EXPECT_EQ(*static_cast<uint32_t*>(Locked.pBits), 0u);
    *static_cast<uint32_t*>(Locked.pBits) = 0x12345678u;
    EXPECT_EQ(Texture->UnlockRect(Case.Levels - 1), D3D_OK);
    ASSERT_EQ(Texture->LockRect(Case.Levels - 1, &Locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(*static_cast<uint32_t*>(Locked.pBits), 0x12345678u) << "a level keeps its texels";
    EXPECT_EQ(Texture->UnlockRect(Case.Levels - 1), D3D_OK);
    EXPECT_EQ(static_cast<TSoftTexture*>(Texture)->TexelBytes(),
              TopBytes + (Case.Levels > 1 ? 4 : 0));
    EXPECT_EQ(Texture->LockRect(Case.Levels, &Locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(Texture->Release(), 0u);
  }
}

TEST(SoftDevice, TextureCreationRefusesWhatItCannotMake) {
  TSoftFixture Fixture;
  struct TCase {
    UINT Width, Height, Levels;
    D3DFORMAT Format;
    D3DPOOL Pool;
  } Cases[] = {{0, 10, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
               {10, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
               {16385, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
               {4, 4, 4, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
               {4, 4, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED},
               {4, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT}};
  for (const TCase& Case : Cases) {
    IDirect3DTexture9* Texture = reinterpret_cast<IDirect3DTexture9*>(&Fixture);
    EXPECT_EQ(Fixture.Device().CreateTexture(Case.Width, Case.Height, Case.Levels, 0, Case.Format,
                                             Case.Pool, &Texture, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(Texture, nullptr);
  }
  EXPECT_EQ(Fixture.Device().CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr,
                                           nullptr),
            D3DERR_INVALIDCALL);
}

TEST(SoftDevice, LocksGiveRectangleAddressesAndRefuseNesting) {
  TSoftFixture Fixture;
  IDirect3DTexture9* Texture = Fixture.MakeTexture(100, 50, std::vector<uint32_t>(5000, 0));
  D3DLOCKED_RECT Whole{}, Part{};
  ASSERT_EQ(Texture->LockRect(0, &Whole, nullptr, 0), D3D_OK);
  EXPECT_EQ(Texture->LockRect(0, &Part, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(Texture->UnlockRect(0), D3D_OK);
  EXPECT_EQ(Texture->UnlockRect(0), D3DERR_INVALIDCALL);
  const RECT Rect{7, 3, 20, 10};
  ASSERT_EQ(Texture->LockRect(0, &Part, &Rect, 0), D3D_OK);
  EXPECT_EQ(static_cast<uint8_t*>(Part.pBits),
            static_cast<uint8_t*>(Whole.pBits) + 3 * 400 + 7 * 4);
  Texture->UnlockRect(0);
  const RECT Outside[] = {{90, 0, 101, 10}, {-1, 0, 5, 5}, {5, 5, 5, 6}, {0, 40, 10, 51}};
  for (const RECT& Bad : Outside) EXPECT_EQ(Texture->LockRect(0, &Part, &Bad, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(Texture->LockRect(0, nullptr, nullptr, 0), D3DERR_INVALIDCALL);
  Texture->Release();
}

TEST(SoftDevice, CheckDeviceTypeAcceptsTheMeasuredFormats) {
  struct TCase {
    D3DFORMAT Adapter, BackBuffer;
    BOOL Windowed;
    HRESULT Expected;
  } Cases[] = {
      {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 1, D3D_OK},
      {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, 1, D3D_OK},
      {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, 1, D3D_OK},
      {D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, 1, D3D_OK},
      {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, 1, D3D_OK},
      {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 1, D3DERR_NOTAVAILABLE},
      {D3DFMT_UNKNOWN, D3DFMT_X8R8G8B8, 1, D3DERR_NOTAVAILABLE},
      {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, 0, D3D_OK},
      {D3DFMT_R5G6B5, D3DFMT_R5G6B5, 0, D3D_OK},
      {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, 0, D3DERR_NOTAVAILABLE},
      {D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5, 0, D3DERR_NOTAVAILABLE},
  };
  IDirect3D9* D3D = Direct3DCreate9(31);
  ASSERT_NE(D3D, nullptr);
  for (const TCase& Case : Cases)
    EXPECT_EQ(D3D->CheckDeviceType(0, D3DDEVTYPE_HAL, Case.Adapter, Case.BackBuffer,
                                   Case.Windowed),
              Case.Expected)
        << Case.Adapter << "/" << Case.BackBuffer << " windowed " << Case.Windowed;
  D3D->Release();
}

// A window that records whether a device asked for full screen.
class TRecordingWindow final : public TPlatformWindow {
public:
  RECT OuterRect() const override { return RECT{0, 0, 320, 200}; }
  RECT ClientRect() const override { return RECT{0, 0, 320, 200}; }
  DWORD Style() const override { return WS_POPUP; }
  bool MoveOuter(int32_t, int32_t, int32_t, int32_t) override { return true; }
  void PresentFrame(const uint32_t*, int32_t Width, int32_t Height, int32_t) override {
    PresentedWidth = Width;
    PresentedHeight = Height;
  }
  bool ReadLastFrame(std::vector<uint32_t>&, int32_t&, int32_t&) const override { return false; }
  void DisplaySize(int32_t& Width, int32_t& Height) const override {
    Width = 1280;
    Height = 1024;
  }
  bool SetFullscreen(bool Fullscreen) override {
    AskedFullscreen = Fullscreen;
    return true;
  }
  bool AskedFullscreen = false;
  int32_t PresentedWidth = 0;
  int32_t PresentedHeight = 0;
};

D3DPRESENT_PARAMETERS Windowed(UINT Width, UINT Height) {
  D3DPRESENT_PARAMETERS Params{};
  Params.BackBufferWidth = Width;
  Params.BackBufferHeight = Height;
  Params.BackBufferCount = 1;
  Params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  Params.Windowed = 1;
  return Params;
}

TEST(SoftDevice, CreateDeviceFillsTheOpenParameters) {
  TRecordingWindow Window;
  IDirect3D9* D3D = Direct3DCreate9(31);
  D3DPRESENT_PARAMETERS Params = Windowed(0, 0);
  IDirect3DDevice9* Device = nullptr;
  ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, &Window, 0x20, &Params, &Device), D3D_OK);
  EXPECT_EQ(Params.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(Params.BackBufferWidth, 320u);
  EXPECT_EQ(Params.BackBufferHeight, 200u);
  EXPECT_FALSE(Window.AskedFullscreen);
  D3DDISPLAYMODE Mode{};
  EXPECT_EQ(Device->GetDisplayMode(0, &Mode), D3D_OK);
  EXPECT_EQ(Mode.Width, 1280u);
  EXPECT_EQ(Mode.Height, 1024u);
  EXPECT_EQ(Mode.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(Window.PresentedWidth, 320);
  // The override window takes the frame instead.
  TRecordingWindow Other;
  EXPECT_EQ(Device->Present(nullptr, nullptr, &Other, nullptr), D3D_OK);
  EXPECT_EQ(Other.PresentedHeight, 200);
  Device->Release();

  D3DPRESENT_PARAMETERS Full = Windowed(640, 480);
  Full.Windowed = 0;
  Full.BackBufferFormat = D3DFMT_X8R8G8B8;
  ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, &Window, 0x20, &Full, &Device), D3D_OK);
  EXPECT_TRUE(Window.AskedFullscreen);
  Device->Release();
  D3D->Release();
}

// A window that lends its own memory, rows wider than the frame, and counts the calls.
class TLendingWindow final : public TPlatformWindow {
public:
  static constexpr int32_t Pitch = 40;  // wider than the 32-pixel frame
  RECT OuterRect() const override { return RECT{0, 0, 32, 8}; }
  RECT ClientRect() const override { return RECT{0, 0, 32, 8}; }
  DWORD Style() const override { return WS_POPUP; }
  bool MoveOuter(int32_t, int32_t, int32_t, int32_t) override { return true; }
  void PresentFrame(const uint32_t*, int32_t, int32_t, int32_t) override { ++Copies; }
  std::optional<TLentFrame> LendFrame(int32_t Width, int32_t Height) override {
    ++Lendings;
    Lent = true;
    Memory.assign(static_cast<size_t>(Pitch) * static_cast<size_t>(Height), Untouched);
    EXPECT_EQ(Width, 32);
    return TLentFrame{Memory.data(), Pitch};
  }
  void PresentLent() override {
    EXPECT_TRUE(Lent);
    Lent = false;
    ++Presents;
    Shown = Memory;
  }
  void EndLend() override { Lent = false; }
  bool ReadLastFrame(std::vector<uint32_t>&, int32_t&, int32_t&) const override { return false; }
  void DisplaySize(int32_t& Width, int32_t& Height) const override {
    Width = 1280;
    Height = 1024;
  }
  bool SetFullscreen(bool) override { return true; }

  static constexpr uint32_t Untouched = 0x12345678u;
  std::vector<uint32_t> Memory;
  std::vector<uint32_t> Shown;
  bool Lent = false;
  int32_t Lendings = 0;
  int32_t Presents = 0;
  int32_t Copies = 0;
};

TEST(SoftDevice, DrawsStraightIntoMemoryTheWindowLends) {
  TLendingWindow Window;
  IDirect3D9* D3D = Direct3DCreate9(31);
  D3DPRESENT_PARAMETERS Params = Windowed(0, 0);
  IDirect3DDevice9* Device = nullptr;
  ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, &Window, 0x20, &Params, &Device), D3D_OK);
  EXPECT_TRUE(Window.Lent);
  const D3DRECT Left{0, 0, 16, 8};
  const D3DRECT Right{16, 0, 32, 8};
  Device->Clear(1, &Left, D3DCLEAR_TARGET, 0xFF112233u, 1.0f, 0);
  Device->Clear(1, &Right, D3DCLEAR_TARGET, 0xFF445566u, 1.0f, 0);
  ASSERT_EQ(Device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(Window.Presents, 1);
  EXPECT_EQ(Window.Copies, 0) << "a lent frame is shown where it was drawn";
  EXPECT_TRUE(Window.Lent) << "the next frame is drawn into lent memory again";
  for (int32_t Row = 0; Row < 8; ++Row)
    for (int32_t Column = 0; Column < TLendingWindow::Pitch; ++Column) {
      const uint32_t Expected = Column < 16 ? 0xFF112233u
                                : Column < 32 ? 0xFF445566u
                                              : TLendingWindow::Untouched;
      ASSERT_EQ(Window.Shown[static_cast<size_t>(Row * TLendingWindow::Pitch + Column)], Expected)
          << "at (" << Column << ", " << Row << "): the pitch's padding stays untouched";
    }
  // Another window gets a copy; the lending goes on.
  TRecordingWindow Other;
  EXPECT_EQ(Device->Present(nullptr, nullptr, &Other, nullptr), D3D_OK);
  EXPECT_EQ(Other.PresentedWidth, 32);
  EXPECT_EQ(Window.Presents, 1);
  Device->Release();
  EXPECT_FALSE(Window.Lent) << "a device going away ends its lending";
  D3D->Release();
}

TEST(SoftDevice, CreateDeviceRefusesBadParameters) {
  TRecordingWindow Window;
  IDirect3D9* D3D = Direct3DCreate9(31);
  struct TCase {
    std::string Name;
    HWND Focus;
    D3DPRESENT_PARAMETERS Params;
  };
  D3DPRESENT_PARAMETERS FullUnknown = Windowed(640, 480);
  FullUnknown.Windowed = 0;
  D3DPRESENT_PARAMETERS FullAlpha = FullUnknown;
  FullAlpha.BackBufferFormat = D3DFMT_A8R8G8B8;
  const TCase Cases[] = {{"NoWindow", nullptr, Windowed(640, 480)},
                         {"AbsurdWidth", &Window, Windowed(1u << 30, 480)},
                         {"AbsurdHeight", &Window, Windowed(640, 100000)},
                         {"FullScreenUnknownFormat", &Window, FullUnknown},
                         {"FullScreenAlphaFormat", &Window, FullAlpha}};
  for (TCase Case : Cases) {
    IDirect3DDevice9* Device = nullptr;
    EXPECT_LT(D3D->CreateDevice(0, D3DDEVTYPE_HAL, Case.Focus, 0x20, &Case.Params, &Device), 0)
        << Case.Name;
    EXPECT_EQ(Device, nullptr) << Case.Name;
  }
  D3D->Release();
}

TEST(SoftDevice, CapsAreThoseMeasured) {
  TSoftFixture Fixture;
  D3DCAPS9 Caps{};
  ASSERT_EQ(Fixture.Device().GetDeviceCaps(&Caps), D3D_OK);
  EXPECT_EQ(Caps.TextureCaps, 0x1EC85u);
  EXPECT_EQ(Caps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY |
                                D3DPTEXTURECAPS_NONPOW2CONDITIONAL),
            0u);
  EXPECT_EQ(Caps.MaxTextureWidth, 16384u);
  EXPECT_EQ(Caps.MaxTextureHeight, 16384u);
  EXPECT_EQ(Caps.MaxPrimitiveCount, 5592405u);
  EXPECT_EQ(Fixture.Device().GetDeviceCaps(nullptr), D3DERR_INVALIDCALL);
}

TEST(SoftDevice, ScenesDoNotNest) {
  TSoftFixture Fixture;
  EXPECT_EQ(Fixture.Device().EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(Fixture.Device().BeginScene(), D3D_OK);
  EXPECT_EQ(Fixture.Device().BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(Fixture.Device().EndScene(), D3D_OK);
  EXPECT_EQ(Fixture.Device().EndScene(), D3DERR_INVALIDCALL);
}

TEST(SoftDevice, ReferencesAreCounted) {
  IDirect3D9* D3D = Direct3DCreate9(31);
  EXPECT_EQ(D3D->AddRef(), 2u);
  EXPECT_EQ(D3D->Release(), 1u);
  HWND Window = CreateOffscreenWindow(64, 64);
  D3DPRESENT_PARAMETERS Params = Windowed(64, 64);
  IDirect3DDevice9* Device = nullptr;
  ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, Window, 0x20, &Params, &Device), D3D_OK);
  // The device holds the entry object.
  EXPECT_EQ(D3D->AddRef(), 3u);
  D3D->Release();
  IDirect3DTexture9* Texture = nullptr;
  Device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Texture, nullptr);
  EXPECT_EQ(Device->SetTexture(0, Texture), D3D_OK);
  EXPECT_EQ(Texture->AddRef(), 3u);
  EXPECT_EQ(Texture->Release(), 2u);
  // Released by its user while bound, the texture lives on for the device.
  EXPECT_EQ(Texture->Release(), 1u);
  D3DLOCKED_RECT Locked{};
  EXPECT_EQ(Texture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(Texture->UnlockRect(0), D3D_OK);
  // Unbinding frees it; the device then refuses the stale pointer.
  EXPECT_EQ(Device->SetTexture(0, nullptr), D3D_OK);
  EXPECT_EQ(Device->SetTexture(0, Texture), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->Release(), 0u);
  EXPECT_EQ(D3D->Release(), 0u);
  DestroyOffscreenWindow(Window);
}

TEST(SoftDevice, FactoryReplacesTheSoftwareRenderer) {
  SetDirect3DFactory([](UINT) -> IDirect3D9* { return nullptr; });
  EXPECT_EQ(Direct3DCreate9(31), nullptr);
  SetDirect3DFactory({});
  IDirect3D9* D3D = Direct3DCreate9(31);
  ASSERT_NE(D3D, nullptr);
  D3D->Release();
}

TEST(SoftDevice, BadDrawsFailWithoutTouchingPixels) {
  TSoftFixture Fixture;
  IDirect3DDevice9& Device = Fixture.Device();
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const float Inf = std::numeric_limits<float>::infinity();
  auto Quad = [](float X0, float Y0, float X1, float Y1) {
    return std::vector<TColorVertex>{{X0, Y0, 0, 1, 0xFFFFFFFFu},
                                     {X1, Y0, 0, 1, 0xFFFFFFFFu},
                                     {X1, Y1, 0, 1, 0xFFFFFFFFu},
                                     {X0, Y1, 0, 1, 0xFFFFFFFFu}};
  };
  const std::vector<TColorVertex> Good = Quad(10, 10, 50, 50);
  ASSERT_EQ(Device.SetFVF(0x44), D3D_OK);
  EXPECT_EQ(Device.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 0, Good.data(), 20), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, nullptr, 20), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Good.data(), 24), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, Good.data(), 20), D3DERR_INVALIDCALL);
  for (const float Bad : {NaN, Inf, -Inf, 3.0e6f, -1.0e30f}) {
    const std::vector<TColorVertex> Vertices = Quad(10, 10, Bad, 50);
    EXPECT_EQ(Device.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Vertices.data(), 20),
              D3DERR_INVALIDCALL)
        << Bad;
  }
  EXPECT_EQ(Device.SetFVF(0x2), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device.SetFVF(0x144 | 0x200), D3DERR_INVALIDCALL);
  // Entirely outside the target: accepted, nothing drawn.
  const std::vector<TColorVertex> Outside = Quad(-100, -100, -10, -10);
  EXPECT_EQ(Device.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Outside.data(), 20), D3D_OK);
  const std::vector<TColorVertex> Beyond = Quad(700, 10, 900, 500);
  EXPECT_EQ(Device.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Beyond.data(), 20), D3D_OK);
  EXPECT_EQ(CountPixels(Fixture.ReadFrame(), 0xFF000000u), 640 * 480);
  // A pointer that is not one of the device's textures is refused.
  int NotATexture = 0;
  EXPECT_EQ(Device.SetTexture(0, reinterpret_cast<IDirect3DBaseTexture9*>(&NotATexture)),
            D3DERR_INVALIDCALL);
}

TEST(SoftDevice, FreshDeviceHasNoFormatAndRejectsUnsupportedStates) {
  HWND Window = CreateOffscreenWindow(32, 32);
  IDirect3D9* D3D = Direct3DCreate9(31);
  D3DPRESENT_PARAMETERS Params = Windowed(32, 32);
  IDirect3DDevice9* Device = nullptr;
  ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, Window, 0x20, &Params, &Device), D3D_OK);
  const TColorVertex Tri[3] = {{0, 0, 0, 1, 0}, {10, 0, 0, 1, 0}, {0, 10, 0, 1, 0}};
  EXPECT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1, Tri, 20), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(7), 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->SetRenderState(D3DRS_ALPHAFUNC, 9), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->SetTextureStageState(0, D3DTSS_COLOROP, 99), D3DERR_INVALIDCALL);
  // Clamped addressing is stored but not drawn: draws fail until WRAP is back.
  Device->SetFVF(0x44);
  EXPECT_EQ(Device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP), D3D_OK);
  EXPECT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1, Tri, 20), D3DERR_INVALIDCALL);
  EXPECT_EQ(Device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP), D3D_OK);
  EXPECT_EQ(Device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 1, Tri, 20), D3D_OK);
  Device->Release();
  D3D->Release();
  DestroyOffscreenWindow(Window);
}

}  // namespace

// Fixture of the software Direct3D 9 suites.
#include "tests/soft3d/SoftTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "gfx/D3DFixedStates.h"
#include "platform/Window.h"

// Builds a Direct3D 9 device on an offscreen window, draws into it and reads the result back from
// the window. The constructor makes the window first, because the device is created on it, then
// sets the fixed states and clears the target to opaque black. The draw helpers change device
// state as they go: a fill leaves stage 0 without a texture, so a caller must bind one again
// before the next textured quad. Drawn pixels reach a test only through a present.
TSoftFixture::TSoftFixture(int32_t Width, int32_t Height)
    : FWidth(Width), FHeight(Height), FWindow(CreateOffscreenWindow(Width, Height)) {
  FD3D = Direct3DCreate9(31);
  D3DPRESENT_PARAMETERS Params{};
  Params.BackBufferWidth = static_cast<UINT>(Width);
  Params.BackBufferHeight = static_cast<UINT>(Height);
  Params.BackBufferFormat = D3DFMT_UNKNOWN;
  Params.BackBufferCount = 1;
  Params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  Params.Windowed = 1;
  Params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  const HRESULT Result = FD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, FWindow,
                                            D3DCREATE_SOFTWARE_VERTEXPROCESSING, &Params,
                                            &FDevice);
  EXPECT_EQ(Result, D3D_OK);
  SetGameStates();
  FDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
}

// Releases in reverse order of creation, the window last because the device was created on it.
TSoftFixture::~TSoftFixture() {
  if (FDevice != nullptr) FDevice->Release();
  if (FD3D != nullptr) FD3D->Release();
  DestroyOffscreenWindow(FWindow);
}

void TSoftFixture::SetGameStates() {
  SetFixedStates(*FDevice);
}

// Points must hold at least three pairs, since the triangle count is the vertex count less two:
// four corners give two triangles. A trailing unpaired value is ignored.
HRESULT TSoftFixture::FillFan(const std::vector<float>& Points, uint32_t Color) {
  std::vector<TColorVertex> Vertices;
  for (size_t I = 0; I + 1 < Points.size(); I += 2)
    Vertices.push_back(TColorVertex{Points[I], Points[I + 1], 0.5f, 1.0f, Color});
  FDevice->SetTexture(0, nullptr);
  // Position with RHW (0x4) plus diffuse colour (0x40): the points are already in pixels and skip
  // the transform.
  FDevice->SetFVF(0x44);
  return FDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(Vertices.size() - 2),
                                  Vertices.data(), sizeof(TColorVertex));
}

HRESULT TSoftFixture::FillQuad(float X0, float Y0, float X1, float Y1, uint32_t Color) {
  return FillFan({X0, Y0, X1, Y0, X1, Y1, X0, Y1}, Color);
}

void DrawTexturedQuad(IDirect3DDevice9& Device, float X0, float Y0, float X1, float Y1, float U0,
                      float V0, float U1, float V1, uint32_t Color) {
  const TColorTexVertex Quad[4] = {{X0, Y0, 0, 1, Color, U0, V0},
                                   {X1, Y0, 0, 1, Color, U1, V0},
                                   {X1, Y1, 0, 1, Color, U1, V1},
                                   {X0, Y1, 0, 1, Color, U0, V1}};
  Device.SetFVF(0x144);
  // A failed assertion returns from this helper only; the calling test carries on.
  ASSERT_EQ(Device.DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Quad, sizeof(TColorTexVertex)), D3D_OK);
}

std::vector<uint32_t> TSoftFixture::ReadFrame() {
  EXPECT_EQ(FDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  std::vector<uint32_t> Pixels;
  int32_t Width = 0;
  int32_t Height = 0;
  EXPECT_TRUE(ReadPresentedFrame(FWindow, Pixels, Width, Height));
  EXPECT_EQ(Width, FWidth);
  EXPECT_EQ(Height, FHeight);
  return Pixels;
}

IDirect3DTexture9* TSoftFixture::MakeTexture(int32_t Width, int32_t Height,
                                             const std::vector<uint32_t>& Texels) {
  IDirect3DTexture9* Texture = nullptr;
  EXPECT_EQ(FDevice->CreateTexture(static_cast<UINT>(Width), static_cast<UINT>(Height), 0, 0,
                                   D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Texture, nullptr),
            D3D_OK);
  // Hands the failure to the caller, which can assert on null; otherwise the caller owns the
  // texture and must release it.
  if (Texture == nullptr) return nullptr;
  D3DLOCKED_RECT Locked{};
  EXPECT_EQ(Texture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
  // Copied row by row because Pitch may exceed the Width * 4 bytes of a packed row.
  for (int32_t Row = 0; Row < Height; ++Row)
    std::memcpy(static_cast<uint8_t*>(Locked.pBits) + static_cast<ptrdiff_t>(Row) * Locked.Pitch,
                Texels.data() + static_cast<size_t>(Row) * Width, static_cast<size_t>(Width) * 4);
  Texture->UnlockRect(0);
  return Texture;
}

int64_t CountPixels(const std::vector<uint32_t>& Frame, uint32_t Value) {
  // All 32 bits must match, alpha included.
  return std::count(Frame.begin(), Frame.end(), Value);
}

// The recording Direct3D 9 itself: its counts must be right for the device's leak checks to
// mean anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/recording/RecordingDirect3D9.h"

namespace {

// A new texture starts with one reference, so AddRef gives 2 and two releases bring it to 0. The
// third release returns 0 again instead of wrapping round, and counts as one over-release. The
// object must outlive its last reference here, because the test still calls through the pointer.
TEST(TD3D9RecorderTest, CountsReleasesPastZeroWithoutFreeing) {
  TD3D9Recorder Recorder;
  IDirect3DTexture9* Texture = Recorder.MakeTexture(4, 4, D3DFMT_A8R8G8B8);
  EXPECT_EQ(Texture->AddRef(), 2u);
  EXPECT_EQ(Texture->Release(), 1u);
  EXPECT_EQ(Texture->Release(), 0u);
  EXPECT_EQ(Recorder.LiveObjects(), 0);
  EXPECT_EQ(Recorder.OverReleases(), 0);
  EXPECT_EQ(Texture->Release(), 0u);
  EXPECT_EQ(Recorder.OverReleases(), 1);
}

TEST(TD3D9RecorderTest, DeviceHoldsItsBoundTextureUntilItGoes) {
  TD3D9Recorder Recorder;
  Recorder.Install();
  IDirect3D9* D3D = Direct3DCreate9(31);
  ASSERT_NE(D3D, nullptr);
  D3DPRESENT_PARAMETERS Params{};
  IDirect3DDevice9* Device = nullptr;
  ASSERT_EQ(D3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &Params, &Device), D3D_OK);
  IDirect3DTexture9* Texture = nullptr;
  ASSERT_EQ(Device->CreateTexture(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &Texture,
                                  nullptr),
            D3D_OK);
  // Binding adds the device's own reference: one for the creator and one for the slot make 2. Once
  // the creator lets go, the slot's is the last, so releasing the device must drop it for the live
  // count to reach 0.
  Device->SetTexture(0, Texture);
  EXPECT_EQ(Recorder.RefCount(Texture), 2);
  Texture->Release();
  EXPECT_EQ(Recorder.RefCount(Texture), 1);
  Device->Release();
  D3D->Release();
  EXPECT_EQ(Recorder.LiveObjects(), 0);
  EXPECT_EQ(Recorder.OverReleases(), 0);
  // The whole log is compared, so an added, lost or reordered entry fails. AddRef and Release
  // leave no entry, enums appear as numbers (the format as 21), and the texture appears under a
  // name instead of its address.
  EXPECT_EQ(Recorder.Texts(), (std::vector<std::string>{
                                  "Direct3DCreate9(31)",
                                  "CreateDevice(0, 1, null, 0x0, {BackBufferWidth=0, "
                                  "BackBufferHeight=0, BackBufferFormat=0, BackBufferCount=0, "
                                  "MultiSampleType=0, MultiSampleQuality=0, SwapEffect=0, "
                                  "hDeviceWindow=null, Windowed=0, EnableAutoDepthStencil=0, "
                                  "AutoDepthStencilFormat=0, Flags=0x0, "
                                  "FullScreen_RefreshRateInHz=0, PresentationInterval=0}, out)",
                                  "CreateTexture(8, 8, 0, 0, 21, 1, out, null)",
                                  "SetTexture(0, texture1)",
                              }));
}

TEST(TD3D9RecorderTest, LocksAreExclusiveAndConfigurable) {
  TD3D9Recorder Recorder;
  IDirect3DTexture9* Texture = Recorder.MakeTexture(2, 2, D3DFMT_R5G6B5);
  D3DLOCKED_RECT Locked{};
  ASSERT_EQ(Texture->LockRect(0, &Locked, nullptr, 0), D3D_OK);
  EXPECT_EQ(Locked.Pitch, 4);
  EXPECT_EQ(Texture->LockRect(0, &Locked, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(Texture->UnlockRect(0), D3D_OK);
  EXPECT_EQ(Texture->UnlockRect(0), D3DERR_INVALIDCALL);
  // The earlier lock is already undone, so this error can come only from the configured failure,
  // which is keyed by method name.
  Recorder.Config().Failures["LockRect"] = D3DERR_NOTAVAILABLE;
  EXPECT_EQ(Texture->LockRect(0, &Locked, nullptr, 0), D3DERR_NOTAVAILABLE);
  Texture->Release();
}

}  // namespace

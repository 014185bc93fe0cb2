// TD3DDevice set-up, states, frame calls, binding and lifetime, checked call by call.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "tests/gfx/D3DDeviceFixture.h"

namespace {

using TTexts = std::vector<std::string>;

// Builds the text the recorder is expected to log for CreateDevice, so a test names just the four
// values that vary. Windowed is logged as 1 or 0. The handle argument appears as the word "window"
// rather than as an address, so a text match alone cannot show which window was passed;
// MakesTheCallsInOrder compares the recorded pointer for that.
std::string CreateDeviceText(int32_t Width, int32_t Height, int32_t Format, bool Windowed) {
  return "CreateDevice(0, 1, window, 0x20, {BackBufferWidth=" + std::to_string(Width) +
         ", BackBufferHeight=" + std::to_string(Height) +
         ", BackBufferFormat=" + std::to_string(Format) +
         ", BackBufferCount=1, MultiSampleType=0, MultiSampleQuality=0, SwapEffect=1, "
         "hDeviceWindow=null, Windowed=" +
         std::to_string(Windowed ? 1 : 0) +
         ", EnableAutoDepthStencil=0, AutoDepthStencilFormat=0, Flags=0x1, "
         "FullScreen_RefreshRateInHz=0, PresentationInterval=0}, out)";
}

// Everything Initialize does after the device exists, in order.
const TTexts ReadyTail{
    "GetDeviceCaps(caps)",
    "GetDisplayMode(0, mode)",
    "SetTextureStageState(0, 11, 0)",
    "SetTextureStageState(0, 2, 2)",
    "SetTextureStageState(0, 3, 0)",
    "SetTextureStageState(0, 1, 4)",
    "SetTextureStageState(0, 5, 2)",
    "SetTextureStageState(0, 6, 0)",
    "SetTextureStageState(0, 4, 4)",
    "SetSamplerState(0, 6, 2)",
    "SetSamplerState(0, 5, 2)",
    "SetRenderState(19, 5)",
    "SetRenderState(20, 6)",
    "SetRenderState(24, 0)",
    "SetRenderState(25, 6)",
    "SetRenderState(22, 1)",
    "Clear(0, null, 0x1, 0xFF000000, 1, 0)",
    "Present(null, null, window, null)",
};

// One row of the Initialize table: the request (BitsPerPixel, Fullscreen), the formats the
// recorder will accept, and the outcome. Windowed is separate from Fullscreen because a fullscreen
// request can still end with windowed presentation parameters.
struct TInitializeCase {
  const char* Name;
  int32_t BitsPerPixel;
  bool Fullscreen;
  std::vector<D3DFORMAT> Accepted;
  TTexts Checks;       // the CheckDeviceType calls expected
  int32_t Format;      // back-buffer format passed
  bool Windowed;       // as the presentation parameters say
  bool Resized;        // whether the window was fitted to the client size
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages; without it the struct would be dumped as raw bytes.
void PrintTo(const TInitializeCase& Case, std::ostream* Out) { *Out << Case.Name; }

const D3DFORMAT A1R5G5B5 = D3DFMT_A1R5G5B5, R5G6B5 = D3DFMT_R5G6B5, A8R8G8B8 = D3DFMT_A8R8G8B8,
                X8R8G8B8 = D3DFMT_X8R8G8B8;

// Windowed requests check no format and pass 0. Fullscreen requests try two candidates for their
// depth and stop at the first accepted: with 16 bits and just R5G6B5 accepted, 25 is refused, 23
// is taken, and the device is created with format 23 and Windowed=0. If both are refused, or the
// depth is 24 and has no candidates, the parameters fall back to format 0 and Windowed=1. The
// window is still left alone then, because fitting follows the request and not the fallback.
const std::vector<TInitializeCase> InitializeCases{
    {"Windowed16", 16, false, {A1R5G5B5, R5G6B5}, {}, 0, true, true},
    {"Windowed32", 32, false, {A8R8G8B8}, {}, 0, true, true},
    {"Full16First", 16, true, {A1R5G5B5, R5G6B5}, {"CheckDeviceType(0, 1, 25, 25, 0)"}, 25,
     false, false},
    {"Full16Second", 16, true, {R5G6B5},
     {"CheckDeviceType(0, 1, 25, 25, 0)", "CheckDeviceType(0, 1, 23, 23, 0)"}, 23, false, false},
    {"Full16None", 16, true, {X8R8G8B8},
     {"CheckDeviceType(0, 1, 25, 25, 0)", "CheckDeviceType(0, 1, 23, 23, 0)"}, 0, true, false},
    {"Full32First", 32, true, {A8R8G8B8, X8R8G8B8}, {"CheckDeviceType(0, 1, 21, 21, 0)"}, 21,
     false, false},
    {"Full32Second", 32, true, {X8R8G8B8},
     {"CheckDeviceType(0, 1, 21, 21, 0)", "CheckDeviceType(0, 1, 22, 22, 0)"}, 22, false, false},
    {"Full24", 24, true, {A1R5G5B5, R5G6B5, A8R8G8B8, X8R8G8B8}, {}, 0, true, false},
};

class TInitializeTest : public TRecordedDeviceTest,
                        public ::testing::WithParamInterface<TInitializeCase> {};

// Compares the complete log, so an added, dropped or reordered call fails the test. Full16Second,
// for example, expects 22 texts: the entry call, two format checks, CreateDevice and the 18 of
// ReadyTail.
TEST_P(TInitializeTest, MakesTheCallsInOrder) {
  const TInitializeCase& Case = GetParam();
  // Has to be set before Initialize, which asks about the formats while it runs.
  Recorder.Config().AcceptedFormats = Case.Accepted;
  ASSERT_TRUE(Device->Initialize(640, 480, Case.BitsPerPixel, Case.Fullscreen));
  EXPECT_EQ(Device->LastError(), "");

  TTexts Expected{"Direct3DCreate9(31)"};
  Expected.insert(Expected.end(), Case.Checks.begin(), Case.Checks.end());
  Expected.push_back(CreateDeviceText(640, 480, Case.Format, Case.Windowed));
  Expected.insert(Expected.end(), ReadyTail.begin(), ReadyTail.end());
  EXPECT_EQ(Recorder.Texts(), Expected);

  // The focus window and the presenting window are the device's own.
  for (const TRecordedCall& Call : Recorder.Calls()) {
    // rfind with position 0 matches only at the start of the text, which makes it a prefix test.
    // Both calls log their window as a word, so its identity is checked through the recorded
    // pointer.
    if (Call.Text.rfind("CreateDevice", 0) == 0 || Call.Text.rfind("Present", 0) == 0) {
      // ASSERT rather than EXPECT, because the next line indexes the vector and would read out of
      // range if no pointer had been recorded.
      ASSERT_EQ(Call.Pointers.size(), 1u);
      EXPECT_EQ(Call.Pointers[0], static_cast<const void*>(&Window));
    }
  }
  if (Case.Resized) {
    EXPECT_EQ(Window.ClientWidth(), 640);
    EXPECT_EQ(Window.ClientHeight(), 480);
    EXPECT_EQ(Window.OuterRect().left, 100);  // the top-left corner stays
    EXPECT_EQ(Window.OuterRect().top, 50);
  } else {
    // Zero moves covers the fallback cases as well: Full16None and Full24 end up with windowed
    // parameters but must not touch the window.
    EXPECT_EQ(Window.Moves, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TInitializeTest, ::testing::ValuesIn(InitializeCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A null entry object ends Initialize at once. No device is asked for and the window has not
// moved, which fixes the order: the entry object comes first, then the fitting of the window.
TEST_F(TRecordedDeviceTest, InitializeReportsANullEntryObject) {
  Recorder.Config().CreateReturnsNull = true;
  EXPECT_FALSE(Device->Initialize(640, 480, 16, false));
  EXPECT_EQ(Device->LastError(), "Direct3DCreate9 returned null");
  EXPECT_EQ(Recorder.Texts(), TTexts{"Direct3DCreate9(31)"});
  EXPECT_EQ(Window.Moves, 0);
}

// CreateDevice fails midway, after the entry object was made and the window fitted. Initialize
// does not undo either step; it reports the HRESULT in hexadecimal and leaves an object whose
// operations refuse until a later Initialize succeeds.
TEST_F(TRecordedDeviceTest, InitializeReportsAFailedDeviceAndLeavesNothingUsable) {
  Recorder.Config().Failures["CreateDevice"] = D3DERR_INVALIDCALL;
  EXPECT_FALSE(Device->Initialize(640, 480, 16, false));
  EXPECT_EQ(Device->LastError(), "CreateDevice failed: 0x8876086C");
  EXPECT_EQ(Window.ClientWidth(), 640);  // fitted before the device was asked for

  // Every operation that needs the platform device refuses without touching it.
  Recorder.ClearCalls();
  const std::array<TFloatPoint, 3> Points{{{0, 0}, {10, 0}, {0, 10}}};
  TTextureInfo Info;
  // The record gets real sizes, so that a refused sprite can be put down to the absent device and
  // not to an empty image.
  Info.Width = Info.Height = Info.TexWidth = Info.TexHeight = 8;
  // SetBlendMode gives no result to check here; the empty log further down shows that it sent no
  // state either.
  Device->SetBlendMode(bmAlphaBlend);
  EXPECT_FALSE(Device->Clear(0));
  EXPECT_FALSE(Device->ClearRect(0, 0, 0, 4, 4));
  EXPECT_FALSE(Device->BeginScene());
  EXPECT_FALSE(Device->EndScene());
  EXPECT_FALSE(Device->Present());
  EXPECT_FALSE(Device->FillPolygon(0, Points, 3));
  EXPECT_FALSE(Device->DrawSprite(0, 0, &Info, 0, 0, 0, 0));
  EXPECT_FALSE(Device->DrawSpriteEx(0, 0, &Info, 0, 0, 0, 0, 255, 255, 30, 100));
  EXPECT_EQ(Device->CreateTexture(8, 8), nullptr);
  EXPECT_TRUE(Recorder.Texts().empty());

  // The entry object is still held, and let go with the device.
  EXPECT_EQ(Recorder.LiveObjects(), 1);
  Device.reset();
  EXPECT_EQ(Recorder.LiveObjects(), 0);
  EXPECT_EQ(Recorder.OverReleases(), 0);
}

// The device remembers its current mode and sends nothing when asked for the same one, so five
// calls produce three pairs of states. A real change sends both states even if one keeps its
// value: going from bmAlphaTest to bmOpaque sends 27 as 0 again.
TEST_F(TRecordedDeviceTest, BlendModeSetsItsTwoStatesOncePerChange) {
  MakeReadyDevice();
  Device->SetBlendMode(bmOpaque);  // the mode a new device starts in
  Device->SetBlendMode(bmAlphaBlend);
  Device->SetBlendMode(bmAlphaBlend);
  Device->SetBlendMode(bmAlphaTest);
  Device->SetBlendMode(bmOpaque);
  // The parentheses around TTexts are needed because the preprocessor does not treat braces as
  // grouping and would split the list at its commas into extra macro arguments.
  EXPECT_EQ(Recorder.Texts(), (TTexts{
                                  "SetRenderState(27, 1)",
                                  "SetRenderState(15, 0)",
                                  "SetRenderState(27, 0)",
                                  "SetRenderState(15, 1)",
                                  "SetRenderState(27, 0)",
                                  "SetRenderState(15, 0)",
                              }));
}

TEST_F(TRecordedDeviceTest, FrameCallsPassTheirValuesAndReportFailures) {
  MakeReadyDevice();
  EXPECT_TRUE(Device->Clear(0x12345678));
  // ClearRect takes a position and a size, while the platform wants edges: 10 + 100 gives right
  // 110 and 20 + 50 gives bottom 70.
  EXPECT_TRUE(Device->ClearRect(0xFF336699, 10, 20, 100, 50));
  // A zero width is not filtered out. The rectangle goes through with equal left and right edges,
  // 10 and 10, and the call succeeds.
  EXPECT_TRUE(Device->ClearRect(0xFF336699, 10, 20, 0, 50));
  // Far edges beyond the 32-bit range are held to it rather than wrapped.
  EXPECT_TRUE(Device->ClearRect(1, 2147483000, -2147483000, 1000, -1000));
  EXPECT_TRUE(Device->BeginScene());
  EXPECT_TRUE(Device->EndScene());
  EXPECT_TRUE(Device->Present());
  EXPECT_EQ(Recorder.Texts(), (TTexts{
                                  "Clear(0, null, 0x1, 0x12345678, 1, 0)",
                                  "Clear(1, {{10, 20, 110, 70}}, 0x1, 0xFF336699, 1, 0)",
                                  "Clear(1, {{10, 20, 10, 70}}, 0x1, 0xFF336699, 1, 0)",
                                  "Clear(1, {{2147483000, -2147483000, 2147483647, "
                                  "-2147483648}}, 0x1, 0x1, 1, 0)",
                                  "BeginScene()",
                                  "EndScene()",
                                  "Present(null, null, window, null)",
                              }));

  // Failures are keyed by platform method name. Clear and ClearRect both end in the platform's
  // Clear, so one entry makes both fail.
  for (const char* Method : {"Clear", "BeginScene", "EndScene", "Present"}) {
    Recorder.Config().Failures[Method] = D3DERR_INVALIDCALL;
  }
  EXPECT_FALSE(Device->Clear(0));
  EXPECT_FALSE(Device->ClearRect(0, 0, 0, 1, 1));
  EXPECT_FALSE(Device->BeginScene());
  EXPECT_FALSE(Device->EndScene());
  EXPECT_FALSE(Device->Present());
}

// Follows the bound texture through a mixed run of draws. The three ways of drawing with a texture
// share one remembered binding, and FillPolygon changes it to null, so the next sprite has to bind
// texture1 again even though it was the last texture used.
TEST_F(TRecordedDeviceTest, RepeatedBindsCallSetTextureOnce) {
  MakeReadyDevice();
  TTextureInfo* First = Device->CreateTexture(24, 24);
  TTextureInfo* Second = Device->CreateTexture(24, 24);
  ASSERT_NE(First, nullptr);
  ASSERT_NE(Second, nullptr);
  const std::array<TFloatPoint, 3> Points{{{0, 0}, {10, 0}, {0, 10}}};
  const std::array<TTexVertex, 3> Vertices{};
  // Drops the calls made while creating the textures, leaving the draws alone in the log.
  Recorder.ClearCalls();

  Device->DrawSprite(0, 0, First, 0, 0, 0, 0);
  Device->DrawSpriteEx(0, 0, First, 0, 0, 0, 0, 255, 255, 0, 100);
  Device->DrawVertices(First, Vertices);
  Device->FillPolygon(0xFF000000, Points, 3);  // binds no texture
  Device->FillPolygon(0xFF000000, Points, 3);
  Device->DrawSprite(0, 0, First, 0, 0, 0, 0);
  Device->DrawSprite(0, 0, Second, 0, 0, 0, 0);
  Device->DrawSprite(0, 0, Second, 0, 0, 0, 0);
  EXPECT_EQ(Recorder.Texts("SetTexture"), (TTexts{
                                              "SetTexture(0, texture1)",
                                              "SetTexture(0, null)",
                                              "SetTexture(0, texture1)",
                                              "SetTexture(0, texture2)",
                                          }));
  Device->FreeTexture(First);
  Device->FreeTexture(Second);
}

// The reference count goes 1, 3, 2, 0. Freeing the record gives up one reference, and the
// untextured polygon then replaces both remaining bindings with null, which destroys the texture.
TEST_F(TRecordedDeviceTest, LastBoundTextureOutlivesItsRecord) {
  MakeReadyDevice();
  TTextureInfo* Info = Device->CreateTexture(24, 24);
  ASSERT_NE(Info, nullptr);
  // A plain pointer that adds no reference, as the count of 1 on the next line shows. It is
  // fetched before FreeTexture so that the later counts need not go through the record.
  IDirect3DTexture9* Texture = Info->Texture.Get();
  EXPECT_EQ(Recorder.RefCount(Texture), 1);
  Device->DrawSprite(0, 0, Info, 0, 0, 0, 0);
  // The record's, the device's last bound and the platform device's own binding.
  EXPECT_EQ(Recorder.RefCount(Texture), 3);
  EXPECT_TRUE(Device->FreeTexture(Info));
  EXPECT_EQ(Recorder.RefCount(Texture), 2);

  const std::array<TFloatPoint, 3> Points{{{0, 0}, {10, 0}, {0, 10}}};
  Device->FillPolygon(0xFF000000, Points, 3);
  EXPECT_EQ(Recorder.RefCount(Texture), 0);
  EXPECT_EQ(Recorder.OverReleases(), 0);
}

TEST_F(TRecordedDeviceTest, DestroyingTheDeviceReleasesEveryReference) {
  MakeReadyDevice();
  TTextureInfo* Kept = Device->CreateTexture(24, 24);
  TTextureInfo* Freed = Device->CreateTexture(32, 32);
  // Drawing binds the texture, so it survives FreeTexture and is still alive when the device goes.
  // Destroying the device must drop that binding too.
  Device->DrawSprite(0, 0, Freed, 0, 0, 0, 0);
  Device->FreeTexture(Freed);
  Device.reset();
  // Only the record still in the caller's hands holds its texture.
  EXPECT_EQ(Recorder.LiveObjects(), 1);
  EXPECT_EQ(Recorder.RefCount(Kept->Texture.Get()), 1);
  // The device that would serve FreeTexture is gone, so the record is deleted directly; its smart
  // pointer then releases the last texture.
  delete Kept;
  EXPECT_EQ(Recorder.LiveObjects(), 0);
  EXPECT_EQ(Recorder.OverReleases(), 0);
}

// Shutdown must leave the object in a state where a second call releases nothing again and a new
// Initialize starts from the beginning. Releases are not logged as calls, so they are checked
// through the live-object and over-release counts.
TEST_F(TRecordedDeviceTest, ShutdownTwiceIsHarmlessAndInitializeWorksAgain) {
  MakeReadyDevice();
  Device->Shutdown();
  EXPECT_EQ(Recorder.LiveObjects(), 0);
  Device->Shutdown();
  EXPECT_EQ(Recorder.OverReleases(), 0);
  EXPECT_TRUE(Recorder.Texts().empty());
  EXPECT_FALSE(Device->Present());

  ASSERT_TRUE(Device->Initialize(320, 240, 16, false));
  EXPECT_EQ(Recorder.Texts("CreateDevice"), TTexts{CreateDeviceText(320, 240, 0, true)});
  // The two live objects are the entry object and the device.
  EXPECT_EQ(Recorder.LiveObjects(), 2);
}

// Initialize makes two objects per run. After the second run four have been made and two are
// alive, so the first pair was released and not leaked.
TEST_F(TRecordedDeviceTest, InitializeOnAReadyDeviceReplacesItsObjects) {
  MakeReadyDevice();
  ASSERT_TRUE(Device->Initialize(640, 480, 16, false));
  EXPECT_EQ(Recorder.ObjectsMade(), 4);
  EXPECT_EQ(Recorder.LiveObjects(), 2);
  Device.reset();
  EXPECT_EQ(Recorder.LiveObjects(), 0);
  EXPECT_EQ(Recorder.OverReleases(), 0);
}

}  // namespace

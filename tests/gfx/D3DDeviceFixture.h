// Shared set-up for the device's tests over the recording Direct3D 9: a window whose frame
// has borders, a recorder behind Direct3DCreate9, and a device made ready.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/UD3DDevice.h"
#include "platform/PlatformWindow.h"
#include "tests/recording/RecordingDirect3D9.h"

// A framed window: its client area is its outer frame less the frame metrics, as a window
// manager would give it; it counts how often it was moved.
class TFramedWindow final : public TPlatformWindow {
public:
  TFramedWindow(int32_t Left, int32_t Top, int32_t Width, int32_t Height)
      : FOuter{Left, Top, Left + Width, Top + Height} {}

  RECT OuterRect() const override { return FOuter; }
  RECT ClientRect() const override {
    const RECT Borders = GetFrameMetrics();
    return RECT{FOuter.left + Borders.left, FOuter.top + Borders.top,
                FOuter.right - Borders.right, FOuter.bottom - Borders.bottom};
  }
  DWORD Style() const override { return WS_OVERLAPPEDWINDOW; }
  bool MoveOuter(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override {
    ++Moves;
    FOuter = RECT{Left, Top, Left + Width, Top + Height};
    return true;
  }
  void PresentFrame(const uint32_t*, int32_t, int32_t, int32_t) override {}
  bool ReadLastFrame(std::vector<uint32_t>&, int32_t&, int32_t&) const override {
    return false;
  }
  void DisplaySize(int32_t& Width, int32_t& Height) const override {
    Width = 1024;
    Height = 768;
  }
  bool SetFullscreen(bool) override { return true; }

  int32_t ClientWidth() const { return ClientRect().right - ClientRect().left; }
  int32_t ClientHeight() const { return ClientRect().bottom - ClientRect().top; }

  int32_t Moves = 0;

private:
  RECT FOuter;
};

class TRecordedDeviceTest : public ::testing::Test {
protected:
  static constexpr RECT Borders{3, 26, 5, 7};

  TRecordedDeviceTest() : FSavedMetrics(GetFrameMetrics()) {
    SetFrameMetrics(Borders);
    Recorder.Install();
  }
  ~TRecordedDeviceTest() override {
    // The device goes before the recorder that owns its objects.
    Device.reset();
    SetFrameMetrics(FSavedMetrics);
  }

  // A device made ready on the framed window, with the set-up calls cleared from the log.
  void MakeReadyDevice(int32_t Width = 640, int32_t Height = 480) {
    ASSERT_TRUE(Device->Initialize(Width, Height, 16, false)) << Device->LastError();
    Recorder.ClearCalls();
  }

  // The vertices of the last recorded DrawPrimitiveUP.
  template <class T>
  std::vector<T> LastVertices() const {
    const auto& Calls = Recorder.Calls();
    for (auto Call = Calls.rbegin(); Call != Calls.rend(); ++Call) {
      if (Call->Text.rfind("DrawPrimitiveUP", 0) == 0) return Call->Vertices<T>();
    }
    return {};
  }

  TD3D9Recorder Recorder;
  TFramedWindow Window{100, 50, 300, 200};
  std::unique_ptr<TD3DDevice> Device = std::make_unique<TD3DDevice>(&Window);

private:
  RECT FSavedMetrics;
};

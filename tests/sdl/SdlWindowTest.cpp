// TSdlWindow on a real X server: sizing through the Win32 calls and frames on the screen.
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/FrameFit.h"
#include "platform/Win32Api.h"
#include "platform/Window.h"
#include "platform/sdl/SdlVideo.h"
#include "tests/sdl/DisplayTestSupport.h"

namespace {

constexpr int32_t ClientWidth = 640;
constexpr int32_t ClientHeight = 480;
// The shell form's stored outer frame.
constexpr RECT StoredOuter{436, 308, 436 + 319, 308 + 200};
// The screen is read back with XGetImage, which sees only what lies on the screen: a
// window read back starts near the top-left corner so that its 640 x 480 fits.
constexpr RECT OnScreenOuter{8, 8, 8 + 319, 8 + 200};

class SdlWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(HasDisplay());
    std::string Error;
    ASSERT_TRUE(Application.Initialize(Error)) << Error;
  }
  void TearDown() override {
    SetFrameMetrics(RECT{0, 0, 0, 0});
    QuitSdlVideo();
  }
};

// What the graphics device does to a window before it creates its Direct3D device.
void FitWindowToClient(HWND Window, int32_t Width, int32_t Height) {
  WINDOWINFO Info{};
  Info.cbSize = sizeof(WINDOWINFO);
  ASSERT_TRUE(GetWindowInfo(Window, &Info));
  RECT Rect{0, 0, Width, Height};
  ASSERT_TRUE(AdjustWindowRect(&Rect, Info.dwStyle, GetMenu(Window) != nullptr));
  ASSERT_TRUE(MoveWindow(Window, Info.rcWindow.left, Info.rcWindow.top, Rect.right - Rect.left,
                         Rect.bottom - Rect.top, 1));
}

std::vector<uint32_t> MakePattern(int32_t Width, int32_t Height) {
  std::vector<uint32_t> Pixels;
  Pixels.reserve(static_cast<size_t>(Width) * static_cast<size_t>(Height));
  for (int32_t Y = 0; Y < Height; ++Y) {
    for (int32_t X = 0; X < Width; ++X) {
      // Every neighbour differs in every channel, so a shift or a scale by one pixel shows;
      // the top byte is junk, as an X8R8G8B8 back buffer's may be.
      const auto Red = static_cast<uint32_t>(X * 7 + Y) & 0xFFu;
      const auto Green = static_cast<uint32_t>(Y * 5 + X * 3) & 0xFFu;
      const auto Blue = static_cast<uint32_t>((X ^ Y) * 11) & 0xFFu;
      Pixels.push_back(0x5A000000u | (Red << 16) | (Green << 8) | Blue);
    }
  }
  return Pixels;
}

TEST_F(SdlWindowTest, FitToClientGivesTheExactClientAreaForAnyFrame) {
  const RECT Frames[] = {{0, 0, 0, 0}, {4, 30, 4, 4}, {8, 23, 8, 8}, {1, 0, 2, 37}};
  for (const RECT& Frame : Frames) {
    SCOPED_TRACE(testing::Message() << "frame " << Frame.left << "," << Frame.top << ","
                                    << Frame.right << "," << Frame.bottom);
    SetFrameMetrics(Frame);
    TSdlWindow Window("fit", StoredOuter);
    FitWindowToClient(&Window, ClientWidth, ClientHeight);

    WINDOWINFO Info{};
    Info.cbSize = sizeof(WINDOWINFO);
    ASSERT_TRUE(GetWindowInfo(&Window, &Info));
    EXPECT_EQ(Info.rcClient.right - Info.rcClient.left, ClientWidth);
    EXPECT_EQ(Info.rcClient.bottom - Info.rcClient.top, ClientHeight);
    // The top-left corner of the outer frame stays where it was stored.
    EXPECT_EQ(Info.rcWindow.left, StoredOuter.left);
    EXPECT_EQ(Info.rcWindow.top, StoredOuter.top);
    EXPECT_EQ(Info.rcClient.left - Info.rcWindow.left, Frame.left);
    EXPECT_EQ(Info.rcClient.top - Info.rcWindow.top, Frame.top);
    EXPECT_EQ(Info.rcWindow.right - Info.rcClient.right, Frame.right);
    EXPECT_EQ(Info.rcWindow.bottom - Info.rcClient.bottom, Frame.bottom);
    EXPECT_EQ(Info.dwStyle & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  }
}

TEST_F(SdlWindowTest, NegativeSizeIsRefusedAndLeavesTheWindowAlone) {
  TSdlWindow Window("refuse", StoredOuter);
  const RECT Before = Window.ClientRect();
  EXPECT_FALSE(MoveWindow(&Window, 0, 0, -1, 100, 1));
  EXPECT_FALSE(MoveWindow(&Window, 0, 0, 100, -5, 1));
  const RECT After = Window.ClientRect();
  EXPECT_EQ(After.left, Before.left);
  EXPECT_EQ(After.right, Before.right);
  EXPECT_EQ(After.bottom, Before.bottom);
}

TEST_F(SdlWindowTest, PresentedFrameIsOnTheScreenPixelForPixel) {
  ASSERT_TRUE(HasProgram("import"));
  TSdlWindow Window("present", OnScreenOuter);
  Window.Show();
  FitWindowToClient(&Window, ClientWidth, ClientHeight);
  const RECT Client = Window.ClientRect();
  ASSERT_EQ(Client.right - Client.left, ClientWidth);
  ASSERT_EQ(Client.bottom - Client.top, ClientHeight);

  // Presented from a buffer with a wider pitch, as a locked surface may have.
  constexpr int32_t Pitch = ClientWidth + 16;
  const std::vector<uint32_t> Pattern = MakePattern(Pitch, ClientHeight);
  Window.PresentFrame(Pattern.data(), ClientWidth, ClientHeight, Pitch);

  std::vector<uint32_t> Kept;
  int32_t KeptWidth = 0;
  int32_t KeptHeight = 0;
  ASSERT_TRUE(ReadPresentedFrame(&Window, Kept, KeptWidth, KeptHeight));
  ASSERT_EQ(KeptWidth, ClientWidth);
  ASSERT_EQ(KeptHeight, ClientHeight);

  std::vector<uint32_t> Screen;
  std::string Error;
  ASSERT_TRUE(ReadWindowPixels(Window.NativeWindowId(), ClientWidth, ClientHeight, Screen, Error))
      << Error;
  int32_t Mismatches = 0;
  for (int32_t Y = 0; Y < ClientHeight; ++Y) {
    for (int32_t X = 0; X < ClientWidth; ++X) {
      const uint32_t Expected = Pattern[static_cast<size_t>(Y * Pitch + X)] | 0xFF000000u;
      const size_t Index = static_cast<size_t>(Y * ClientWidth + X);
      if (Kept[Index] != Expected || Screen[Index] != Expected) ++Mismatches;
    }
  }
  EXPECT_EQ(Mismatches, 0);
}

TEST_F(SdlWindowTest, SmallerFrameIsStretchedOverTheWholeClientArea) {
  ASSERT_TRUE(HasProgram("import"));
  TSdlWindow Window("stretch", OnScreenOuter);
  Window.Show();
  FitWindowToClient(&Window, ClientWidth, ClientHeight);
  // A flat frame stays flat whatever the filter, so every client pixel must show it.
  constexpr uint32_t Colour = 0x00336699u;
  const std::vector<uint32_t> Flat(static_cast<size_t>(ClientWidth / 2) * (ClientHeight / 2),
                                   Colour);
  Window.PresentFrame(Flat.data(), ClientWidth / 2, ClientHeight / 2, ClientWidth / 2);

  std::vector<uint32_t> Screen;
  std::string Error;
  ASSERT_TRUE(ReadWindowPixels(Window.NativeWindowId(), ClientWidth, ClientHeight, Screen, Error))
      << Error;
  int32_t Mismatches = 0;
  for (uint32_t Pixel : Screen) Mismatches += Pixel != (Colour | 0xFF000000u) ? 1 : 0;
  EXPECT_EQ(Mismatches, 0);
}

// Counts the client pixels that do not show Colour.
int32_t ScreenMismatches(const TSdlWindow& Window, int32_t Width, int32_t Height, uint32_t Colour) {
  std::vector<uint32_t> Screen;
  std::string Error;
  if (!ReadWindowPixels(Window.NativeWindowId(), Width, Height, Screen, Error)) {
    ADD_FAILURE() << Error;
    return -1;
  }
  int32_t Mismatches = 0;
  for (uint32_t Pixel : Screen) Mismatches += Pixel != (Colour | 0xFF000000u) ? 1 : 0;
  return Mismatches;
}

// Counts the client pixels that differ from a Colour frame of FrameWidth x FrameHeight placed
// where FitFrame puts it, black round it.
int32_t FittedMismatches(const TSdlWindow& Window, int32_t Width, int32_t Height,
                         int32_t FrameWidth, int32_t FrameHeight, uint32_t Colour) {
  std::vector<uint32_t> Screen;
  std::string Error;
  if (!ReadWindowPixels(Window.NativeWindowId(), Width, Height, Screen, Error)) {
    ADD_FAILURE() << Error;
    return -1;
  }
  const TFrameRect Place = FitFrame(Width, Height, FrameWidth, FrameHeight);
  int32_t Mismatches = 0;
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) {
      const bool Inside = X >= Place.Left && X < Place.Left + Place.Width && Y >= Place.Top &&
                          Y < Place.Top + Place.Height;
      const uint32_t Expected = Inside ? Colour | 0xFF000000u : 0xFF000000u;
      Mismatches += Screen[static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)] != Expected ? 1 : 0;
    }
  return Mismatches;
}

void FillLent(const TLentFrame& Lent, int32_t Width, int32_t Height, uint32_t Colour) {
  for (int32_t Y = 0; Y < Height; ++Y)
    for (int32_t X = 0; X < Width; ++X) Lent.Pixels[static_cast<ptrdiff_t>(Y) * Lent.Pitch + X] = Colour;
}

// Shows the window with a client area of the frame's size, and one presented frame of Colour.
void ShowFirstFrame(TSdlWindow& Window, uint32_t Colour) {
  Window.Show();
  FitWindowToClient(&Window, ClientWidth, ClientHeight);
  const std::optional<TLentFrame> Lent = Window.LendFrame(ClientWidth, ClientHeight);
  ASSERT_TRUE(Lent);
  FillLent(*Lent, ClientWidth, ClientHeight, Colour);
  Window.PresentLent();
}

// Frames drawn into the memory the window lends reach the screen; a resize while a frame is
// being drawn neither loses it nor leaves the drawing in freed memory, and frames of the old
// size are then stretched until the window has their size again.
TEST_F(SdlWindowTest, LentFramesReachTheScreenThroughResizes) {
  ASSERT_TRUE(HasProgram("import"));
  TSdlWindow Window("lend", OnScreenOuter);
  ASSERT_NO_FATAL_FAILURE(ShowFirstFrame(Window, 0x00102030u));
  EXPECT_EQ(ScreenMismatches(Window, ClientWidth, ClientHeight, 0x00102030u), 0);

  std::optional<TLentFrame> Lent = Window.LendFrame(ClientWidth, ClientHeight);
  ASSERT_TRUE(Lent);
  FitWindowToClient(&Window, ClientWidth + 160, ClientHeight + 120);
  FillLent(*Lent, ClientWidth, ClientHeight, 0x00405060u);
  Window.PresentLent();
  std::vector<uint32_t> Kept;
  int32_t KeptWidth = 0;
  int32_t KeptHeight = 0;
  ASSERT_TRUE(ReadPresentedFrame(&Window, Kept, KeptWidth, KeptHeight));
  EXPECT_EQ(KeptWidth, ClientWidth);
  EXPECT_EQ(KeptHeight, ClientHeight);
  EXPECT_EQ(Kept, std::vector<uint32_t>(Kept.size(), 0xFF405060u));
  // The larger client area shows the frame 1:1 in its middle, on black.
  EXPECT_EQ(FittedMismatches(Window, ClientWidth + 160, ClientHeight + 120, ClientWidth,
                             ClientHeight, 0x00405060u),
            0);

  Lent = Window.LendFrame(ClientWidth, ClientHeight);
  ASSERT_TRUE(Lent);
  FillLent(*Lent, ClientWidth, ClientHeight, 0x00708090u);
  Window.PresentLent();
  EXPECT_EQ(FittedMismatches(Window, ClientWidth + 160, ClientHeight + 120, ClientWidth,
                             ClientHeight, 0x00708090u),
            0);

  FitWindowToClient(&Window, ClientWidth, ClientHeight);
  Lent = Window.LendFrame(ClientWidth, ClientHeight);
  ASSERT_TRUE(Lent);
  FillLent(*Lent, ClientWidth, ClientHeight, 0x00A0B0C0u);
  Window.PresentLent();
  EXPECT_EQ(ScreenMismatches(Window, ClientWidth, ClientHeight, 0x00A0B0C0u), 0);
  Window.EndLend();
}

// A repaint (an exposed or resized window) between lending and presenting shows the last
// frame without writing into the one being drawn.
TEST_F(SdlWindowTest, ARepaintLeavesTheFrameBeingDrawnAlone) {
  TSdlWindow Window("repaint", OnScreenOuter);
  ASSERT_NO_FATAL_FAILURE(ShowFirstFrame(Window, 0x00102030u));
  for (const int32_t Grow : {160, 0}) {
    FitWindowToClient(&Window, ClientWidth + Grow, ClientHeight + Grow);
    std::optional<TLentFrame> Lent = Window.LendFrame(ClientWidth, ClientHeight);
    ASSERT_TRUE(Lent);
    FillLent(*Lent, ClientWidth, ClientHeight, 0x00405060u + static_cast<uint32_t>(Grow));
    Window.Repaint();
    Window.PresentLent();
    std::vector<uint32_t> Kept;
    int32_t KeptWidth = 0;
    int32_t KeptHeight = 0;
    ASSERT_TRUE(ReadPresentedFrame(&Window, Kept, KeptWidth, KeptHeight));
    EXPECT_EQ(Kept, std::vector<uint32_t>(Kept.size(), 0xFF405060u + static_cast<uint32_t>(Grow)))
        << "client grown by " << Grow;
  }
  Window.EndLend();
}

// Frames lent into a client area several times their size: each frame pixel is a square of
// Scale x Scale screen pixels where FitFrame puts it, black round it, and stays so frame
// after frame (the black is drawn once, for the new size) and after a repaint.
struct TScaledCase {
  const char* Name;
  int32_t FrameWidth, FrameHeight;
};

class SdlWindowScaled : public SdlWindowTest, public testing::WithParamInterface<TScaledCase> {};

TEST_P(SdlWindowScaled, LentFramesShowEveryPixelAsAWholeSquareOnBlack) {
  ASSERT_TRUE(HasProgram("import"));
  const auto [Name, FrameWidth, FrameHeight] = GetParam();
  // The whole client area must lie on the 1280 x 1024 screen to be read back.
  constexpr int32_t Width = 1280;
  constexpr int32_t Height = 1024;
  TSdlWindow Window("scaled", RECT{0, 0, Width, Height});
  Window.Show();
  ASSERT_TRUE(Window.MoveOuter(0, 0, Width, Height));
  const RECT Client = Window.ClientRect();
  ASSERT_EQ(Client.right - Client.left, Width);
  ASSERT_EQ(Client.bottom - Client.top, Height);
  const TFrameRect Place = FitFrame(Width, Height, FrameWidth, FrameHeight);
  const int32_t Scale = WholeScaleOf(Place, FrameWidth, FrameHeight);
  ASSERT_GE(Scale, 2);

  for (int Pass = 0; Pass < 3; ++Pass) {
    // A new pattern each time, so that a frame left over from the last one shows.
    const std::vector<uint32_t> Pattern = MakePattern(FrameWidth + Pass, FrameHeight);
    const std::optional<TLentFrame> Lent = Window.LendFrame(FrameWidth, FrameHeight);
    ASSERT_TRUE(Lent);
    for (int32_t Y = 0; Y < FrameHeight; ++Y)
      std::copy_n(Pattern.data() + static_cast<ptrdiff_t>(Y) * (FrameWidth + Pass), FrameWidth,
                  Lent->Pixels + static_cast<ptrdiff_t>(Y) * Lent->Pitch);
    Window.PresentLent();
    if (Pass == 2) Window.Repaint();

    std::vector<uint32_t> Screen;
    std::string Error;
    ASSERT_TRUE(ReadWindowPixels(Window.NativeWindowId(), Width, Height, Screen, Error)) << Error;
    int32_t Mismatches = 0;
    for (int32_t Y = 0; Y < Height; ++Y) {
      for (int32_t X = 0; X < Width; ++X) {
        const int32_t FrameX = X - Place.Left;
        const int32_t FrameY = Y - Place.Top;
        const bool Inside =
            FrameX >= 0 && FrameX < Place.Width && FrameY >= 0 && FrameY < Place.Height;
        const uint32_t Expected =
            Inside ? Pattern[static_cast<size_t>(FrameY / Scale) * (FrameWidth + Pass) +
                             static_cast<size_t>(FrameX / Scale)] |
                         0xFF000000u
                   : 0xFF000000u;
        Mismatches += Screen[static_cast<size_t>(Y) * Width + static_cast<size_t>(X)] != Expected;
      }
    }
    EXPECT_EQ(Mismatches, 0) << "frame " << Pass;
  }
  Window.EndLend();
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SdlWindowScaled,
    testing::Values(TScaledCase{"Twice640x480", 640, 480}, TScaledCase{"Thrice400x300", 400, 300},
                    TScaledCase{"FourTimes320x240", 320, 240},
                    TScaledCase{"SixTimesOdd213x159", 213, 159}),
    [](const testing::TestParamInfo<TScaledCase>& Info) { return std::string(Info.param.Name); });

TEST_F(SdlWindowTest, NothingIsKeptBeforeTheFirstPresent) {
  TSdlWindow Window("empty", StoredOuter);
  std::vector<uint32_t> Pixels;
  int32_t Width = 0;
  int32_t Height = 0;
  EXPECT_FALSE(ReadPresentedFrame(&Window, Pixels, Width, Height));
}

TEST_F(SdlWindowTest, FullscreenCoversTheDisplayWithoutAFrame) {
  TSdlWindow Window("full", StoredOuter);
  Window.Show();
  int32_t DisplayWidth = 0;
  int32_t DisplayHeight = 0;
  Window.DisplaySize(DisplayWidth, DisplayHeight);
  ASSERT_GT(DisplayWidth, 0);
  ASSERT_GT(DisplayHeight, 0);
  ASSERT_TRUE(Window.SetFullscreen(true));
  EXPECT_EQ(Window.Style() & WS_POPUP, WS_POPUP);
  // A borderless window: AdjustWindowRect adds nothing for its style.
  RECT Rect{0, 0, 10, 10};
  SetFrameMetrics(RECT{4, 30, 4, 4});
  ASSERT_TRUE(AdjustWindowRect(&Rect, Window.Style() & ~WS_VISIBLE, 0));
  EXPECT_EQ(Rect.right - Rect.left, 10);
  ASSERT_TRUE(Window.SetFullscreen(false));
  EXPECT_EQ(Window.Style() & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
}

}  // namespace

/*
 * Checks how browser key names become virtual-key codes, and how held codes show up in
 * GetAsyncKeyState. The fixture installs IsBrowserKeyDown as the keyboard reader, which is what
 * carries a SetBrowserKeyDown through to GetAsyncKeyState. Pad keys are a second source, and a key
 * reads as down while either source holds it. Both sources keep their state between tests, so the
 * fixture releases them before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/KeyState.h"
#include "platform/Win32Api.h"
#include "platform/web/WebKeys.h"

namespace {

struct TKeyCase {
  const char* Name;
  // Code names the physical key and Key what the layout makes of it. Both view string literals,
  // which live as long as the program.
  std::string_view Code;
  std::string_view Key;
  // 0 stands for a key that has no mapping.
  uint16_t VirtualKey;
};

class BrowserKeyNames : public testing::TestWithParam<TKeyCase> {};

TEST_P(BrowserKeyNames, MapToTheVirtualKey) {
  const TKeyCase& Case = GetParam();
  EXPECT_EQ(VirtualKeyOfBrowserKey(Case.Code, Case.Key), Case.VirtualKey);
}

// Letters and digits have their upper-case ASCII character as virtual-key code, so "a" must give
// 65 just as "A" would, and Shift makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyNames,
    testing::Values(TKeyCase{"Left", "ArrowLeft", "ArrowLeft", VK_LEFT},
                    TKeyCase{"Up", "ArrowUp", "ArrowUp", VK_UP},
                    TKeyCase{"Right", "ArrowRight", "ArrowRight", VK_RIGHT},
                    TKeyCase{"Down", "ArrowDown", "ArrowDown", VK_DOWN},
                    TKeyCase{"Escape", "Escape", "Escape", 27},
                    // Letters follow the layout: the French A key sits where Q is.
                    TKeyCase{"LayoutLetter", "KeyQ", "a", 'A'},
                    TKeyCase{"ShiftedLetter", "KeyB", "B", 'B'},
                    TKeyCase{"Digit", "Digit7", "7", '7'},
                    TKeyCase{"ShiftSideless", "ShiftRight", "Shift", 0x10},
                    TKeyCase{"Unknown", "MediaPlayPause", "MediaPlayPause", 0},
                    TKeyCase{"Empty", "", "", 0}),
    [](const testing::TestParamInfo<TKeyCase>& Info) { return std::string(Info.param.Name); });

class BrowserHeldKeys : public testing::Test {
protected:
  void SetUp() override {
    ReleaseBrowserKeys();
    ReleaseAllKeys();
    SetKeyboardReader(IsBrowserKeyDown);
  }
  void TearDown() override {
    // The reader is process-wide, so it is taken out again before other tests call
    // GetAsyncKeyState.
    SetKeyboardReader(nullptr);
    ReleaseBrowserKeys();
    ReleasePadKeys();
  }
};

TEST_F(BrowserHeldKeys, ReachGetAsyncKeyStateUntilReleased) {
  SetBrowserKeyDown(VK_RIGHT, true);
  SetBrowserKeyDown(VK_UP, true);
  // The high bit says that the key is down now; the mask keeps the check independent of the other
  // bits. A released key is compared as a whole, so no bit may stay set.
  EXPECT_NE(GetAsyncKeyState(VK_RIGHT) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_UP) & 0x8000, 0);
  EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
  SetBrowserKeyDown(VK_RIGHT, false);
  EXPECT_EQ(GetAsyncKeyState(VK_RIGHT), 0);
  EXPECT_NE(GetAsyncKeyState(VK_UP) & 0x8000, 0);
}

TEST_F(BrowserHeldKeys, LosingTheFocusReleasesEveryKey) {
  SetBrowserKeyDown(VK_LEFT, true);
  SetBrowserKeyDown(VK_DOWN, true);
  ReleaseBrowserKeys();
  EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
  EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0);
}

TEST_F(BrowserHeldKeys, PadAndKeyboardHoldTheSameKeysEachOnItsOwn) {
  SetPadKeyDown(VK_RIGHT, true);
  SetPadKeyDown(VK_DOWN, true);  // two fingers: a diagonal
  EXPECT_NE(GetAsyncKeyState(VK_RIGHT) & 0x8000, 0);
  EXPECT_NE(GetAsyncKeyState(VK_DOWN) & 0x8000, 0);
  // From here both sources hold Right. Lifting the finger leaves the keyboard's hold, and only
  // ReleaseBrowserKeys ends it, while Down stays held by the pad.
  SetBrowserKeyDown(VK_RIGHT, true);
  SetPadKeyDown(VK_RIGHT, false);
  EXPECT_NE(GetAsyncKeyState(VK_RIGHT) & 0x8000, 0) << "the keyboard still holds it";
  ReleaseBrowserKeys();  // the keyboard's focus is lost; the finger stays
  EXPECT_EQ(GetAsyncKeyState(VK_RIGHT), 0);
  EXPECT_NE(GetAsyncKeyState(VK_DOWN) & 0x8000, 0);
  ReleasePadKeys();
  EXPECT_EQ(GetAsyncKeyState(VK_DOWN), 0);
}

TEST_F(BrowserHeldKeys, CodesOutsideTheTableAreIgnored) {
  SetBrowserKeyDown(0, true);
  // 256 is the first code that no longer fits a byte; cut down to one it would alias code 0.
  SetBrowserKeyDown(256, true);
  SetBrowserKeyDown(65535, true);
  SetPadKeyDown(0, true);
  SetPadKeyDown(300, true);
  EXPECT_FALSE(IsBrowserKeyDown(0));
  EXPECT_FALSE(IsBrowserKeyDown(256));
  EXPECT_FALSE(IsBrowserKeyDown(-1));
}

}  // namespace

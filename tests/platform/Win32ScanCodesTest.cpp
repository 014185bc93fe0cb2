// The Windows build's translation of key messages, against the one table of expectations.
#include "platform/win32/Win32ScanCodes.h"

#include <gtest/gtest.h>

#include "tests/platform/KeyExpectations.h"

namespace {

class Win32ScanCodes : public testing::TestWithParam<TKeyExpectation> {};

TEST_P(Win32ScanCodes, NameTheKeyInItsPlace) {
  EXPECT_EQ(KeyCodeOfScanCode(GetParam().Win32ScanCode), GetParam().Code);
}

INSTANTIATE_TEST_SUITE_P(Keys, Win32ScanCodes, testing::ValuesIn(KeyExpectations),
                         [](const testing::TestParamInfo<TKeyExpectation>& Info) {
                           return KeyExpectationName(Info.param);
                         });

// Nothing but the expected scan codes names a key: the keypad's 8 (0x48) is not the Up arrow
// (0xE048), Num Lock (0xE045) is not Pause.
TEST(Win32ScanCodeTable, NamesNoOtherScanCode) {
  for (uint32_t Prefix : {0x0000u, 0xE000u}) {
    for (uint32_t Scan = 0; Scan <= 0xFF; ++Scan) {
      const uint32_t ScanCode = Prefix | Scan;
      const TKeyCode Code = KeyCodeOfScanCode(ScanCode);
      if (Code == TKeyCode::None) continue;
      bool Expected = false;
      for (const TKeyExpectation& Key : KeyExpectations)
        Expected = Expected || (Key.Win32ScanCode == ScanCode && Key.Code == Code);
      EXPECT_TRUE(Expected) << std::hex << ScanCode;
    }
  }
}

TEST(Win32ScanCodeTable, ReadsTheScanCodeAndTheExtendedBitOfAKeyMessage) {
  // lParam of WM_KEYDOWN: repeat count in bits 0-15, scan code 16-23, extended 24, Alt 29,
  // previous state 30, transition 31.
  EXPECT_EQ(ScanCodeOfKeyMessage(0x00110001), 0x11u);                      // W pressed
  EXPECT_EQ(ScanCodeOfKeyMessage(0x01480001), 0xE048u);                    // Up arrow
  EXPECT_EQ(ScanCodeOfKeyMessage(0xC1480001), 0xE048u);                    // Up released
  EXPECT_EQ(ScanCodeOfKeyMessage(0x201C0001), 0x1Cu);                      // Alt+Enter
  EXPECT_EQ(ScanCodeOfKeyMessage(0xFFFFFFFF00480001ull), 0x48u);           // high bits ignored
  EXPECT_EQ(KeyCodeOfScanCode(ScanCodeOfKeyMessage(0x00110001)), TKeyCode::KeyW);
}

}  // namespace

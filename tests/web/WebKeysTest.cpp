// The browser's key names against the one table of expectations, and what a key event's key
// gives the layout's letter.
#include "platform/web/WebKeys.h"

#include <gtest/gtest.h>

#include "tests/platform/KeyExpectations.h"

namespace {

class BrowserCodes : public testing::TestWithParam<TKeyExpectation> {};

TEST_P(BrowserCodes, NameTheKeyInItsPlace) {
  EXPECT_EQ(KeyCodeOfBrowserCode(GetParam().DomCode), GetParam().Code);
}

INSTANTIATE_TEST_SUITE_P(Keys, BrowserCodes, testing::ValuesIn(KeyExpectations),
                         [](const testing::TestParamInfo<TKeyExpectation>& Info) {
                           return KeyExpectationName(Info.param);
                         });

TEST(BrowserCodeTable, NamesNothingElse) {
  // Codes are case-sensitive names; what the layout types is no code.
  for (const char* Code : {"", "keyw", "KEYW", "w", "z", "Numpad8", "MediaPlayPause", "Arrowup",
                           "Shift", "Key", "KeyWW"})
    EXPECT_EQ(KeyCodeOfBrowserCode(Code), TKeyCode::None) << Code;
}

TEST(BrowserTypedCharacter, IsTheKeysOneAsciiCharacter) {
  EXPECT_EQ(TypedCharacterOf("z"), 'z');  // AZERTY's key in W's place
  EXPECT_EQ(TypedCharacterOf("Q"), 'Q');
  EXPECT_EQ(TypedCharacterOf("7"), '7');
  EXPECT_EQ(TypedCharacterOf(","), ',');
  EXPECT_EQ(TypedCharacterOf("Enter"), '\0');
  EXPECT_EQ(TypedCharacterOf(""), '\0');
  EXPECT_EQ(TypedCharacterOf("\xC3\xA9"), '\0');  // é, two bytes
  EXPECT_EQ(TypedCharacterOf("\xE9"), '\0');      // no byte of a longer character either
}

}  // namespace

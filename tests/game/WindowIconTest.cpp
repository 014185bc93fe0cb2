// The window's icon cut from a tile sheet written for each case.
#include "game/UWindowIcon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "util/image/Bitmap.h"
#include "util/image/BmpReader.h"
#include "util/image/BmpWriter.h"

namespace {

namespace fs = std::filesystem;

// Checks that ReadWindowIcon cuts a 24 by 24 cell out of the sheet, doubles it to 48 by 48 and
// turns its blue into 0. It must give an empty result when the sheet is too small, missing or
// malformed. Each test works on a bitmap named after itself, which the fixture removes afterwards.
constexpr uint32_t Blue = 0xff0000ff;
constexpr uint32_t Red = 0xffff0000;
constexpr uint32_t Grey = 0xff808080;

class WindowIcon : public testing::Test {
protected:
  void SetUp() override {
    FFile = (fs::temp_directory_path() /
             ("window-icon-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bmp"))
                .string();
  }
  void TearDown() override { fs::remove(FFile); }
  // The icon as the game cuts it: from the decoded sheet in its 32-bit store.
  std::vector<uint32_t> IconOfFile() const {
    TBitmap Sheet = ReadBitmapFile(FFile);
    Sheet.ConvertTo32Bits();
    return CutWindowIcon(Sheet);
  }
  std::string FFile;
};

TEST_F(WindowIcon, IsThePlayersFirstFrameDoubledWithBlueTransparent) {
  // Grey everywhere, the player's cell at (0, 48) blue with one red pixel at (5, 2) in it.
  constexpr int32_t Width = 432, Height = 96;
  std::vector<uint32_t> Sheet(Width * Height, Grey);
  for (int32_t Y = 48; Y < 72; ++Y)
    for (int32_t X = 0; X < 24; ++X) Sheet[Y * Width + X] = Blue;
  Sheet[50 * Width + 5] = Red;
  WriteBitmapFile(FFile, Sheet, Width, Height, 24);

  const std::vector<uint32_t> Icon = IconOfFile();
  ASSERT_EQ(Icon.size(), size_t{48} * 48);
  for (int32_t Y = 0; Y < 48; ++Y)
    for (int32_t X = 0; X < 48; ++X) {
      const bool OnRed = X / 2 == 5 && Y / 2 == 2;
      ASSERT_EQ(Icon[Y * 48 + X], OnRed ? Red : 0u) << X << ',' << Y;
    }
}

TEST_F(WindowIcon, NoIconFromASheetThatCannotHoldTheFrame) {
  struct TCase { const char* Name; int32_t Width, Height; };
  for (const TCase& Case : {TCase{"too low", 432, 71}, TCase{"too narrow", 23, 96}}) {
    SCOPED_TRACE(Case.Name);
    WriteBitmapFile(FFile, std::vector<uint32_t>(Case.Width * Case.Height, Grey), Case.Width,
                    Case.Height, 24);
    EXPECT_TRUE(IconOfFile().empty());
  }
}

// Its bytes would be read as the wrong pixels: only the store the game converts to is cut.
TEST_F(WindowIcon, NoIconFromAStoreNotConvertedTo32Bits) {
  WriteBitmapFile(FFile, std::vector<uint32_t>(432 * 96, Grey), 432, 96, 24);
  EXPECT_TRUE(CutWindowIcon(ReadBitmapFile(FFile)).empty());
}

}  // namespace

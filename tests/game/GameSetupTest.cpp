// Set-up and whole frames through the real device on an offscreen window.
#include "game/UGameMain.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/UGameOptions.h"
#include "game/USetupError.h"
#include "platform/input/KeyState.h"
#include "platform/Window.h"
#include "util/image/BmpWriter.h"
#include "world/UConfig.h"
#include "world/UPlayer.h"
#include "world/UTileMap.h"
#include "world/UWorld.h"

namespace {

namespace fs = std::filesystem;

// Runs the game against a real graphics device and reads back the frames it presents. A test
// writes a tile sheet of flat colours into its own working folder, calls Setup and then Tick, and
// looks at single pixels. The sheet has to exist and Level has to be chosen before Setup, which
// loads the one and builds the map from the other. Setup fills the global device, texture, map and
// actors, and TearDown gives them back.
constexpr uint32_t ClearColor = 0xff200080;
constexpr uint32_t Black = 0xff000000;
// The sheet's colours differ from one another, from the clear colour and from the shadows' black,
// so one pixel tells what was drawn there.
constexpr uint32_t Floor = 0xff406080;
constexpr uint32_t FloorWallRight = 0xff604020;
constexpr uint32_t SheetRest = 0xff808080;  // walls and figures in WriteSheet's sheet

// Runs each test in an empty folder of its own, on a fresh offscreen window.
class GameSetup : public testing::Test {
protected:
  void SetUp() override {
    FOldDir = fs::current_path();
    FDir = fs::temp_directory_path() /
           ("game-setup-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since a stray tiles.bmp would change
    // the tests that expect none.
    fs::remove_all(FDir);
    // The name of a parameterised test contains a slash, which makes two nested folders, so the
    // parents must be created as well.
    fs::create_directories(FDir);
    fs::current_path(FDir);
    Window = CreateOffscreenWindow(640, 480);
    ReleaseAllKeys();
  }
  void TearDown() override {
    // Teardown goes from user to owner: first the actors that point at the texture, then the
    // texture through its device, then the device, and the window last.
    for (auto& Player : Players) Player.reset();
    TileMap.reset();
    // The device can be null here when a test made Setup fail.
    if (GfxDevice) {
      if (TileTexture != nullptr) GfxDevice->FreeTexture(TileTexture);
      GfxDevice->Shutdown();
    }
    TileTexture = nullptr;
    GfxDevice.reset();
    DestroyOffscreenWindow(Window);
    // The test's folder must stop being the current one first, as Windows refuses to remove a
    // folder in use.
    fs::current_path(FOldDir);
    fs::remove_all(FDir);
  }

  // A 432 x 96 sheet: plain floor, wall-right floor and everything else in flat colours.
  static void WriteSheet(const std::string& Name = "tiles.bmp", uint32_t FloorColor = Floor) {
    constexpr int32_t Width = 432, Height = 96;
    std::vector<uint32_t> Pixels(Width * Height, SheetRest);
    for (int32_t Y = 0; Y < 24; ++Y)
      for (int32_t X = 384; X < 432; ++X)
        Pixels[Y * Width + X] = X < 408 ? FloorColor : FloorWallRight;
    WriteBitmapFile(Name, Pixels, Width, Height, 24);
  }

  // A file's bytes, as the program carries its built-in sheet.
  static std::vector<uint8_t> BytesOf(const std::string& Name) {
    std::ifstream File(Name, std::ios::binary);
    return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
  }

  uint32_t PixelAt(int32_t X, int32_t Y) {
    std::vector<uint32_t> Pixels;
    int32_t Width = 0, Height = 0;
    EXPECT_TRUE(ReadPresentedFrame(Window, Pixels, Width, Height));
    // Outside the frame the answer is 0, which equals none of the test colours. This also covers a
    // failed read that leaves the size at zero.
    if (X < 0 || Y < 0 || X >= Width || Y >= Height) return 0;
    return Pixels[static_cast<size_t>(Y) * static_cast<size_t>(Width) + static_cast<size_t>(X)];
  }

  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> Pixels;
    int32_t Width = 0, Height = 0;
    EXPECT_TRUE(ReadPresentedFrame(Window, Pixels, Width, Height));
    return Pixels;
  }

  std::vector<std::array<int32_t, 4>> ActorStates() const {
    std::vector<std::array<int32_t, 4>> States;
    // Dereferences every actor, so it may only be called after a successful Setup.
    for (const auto& Player : Players)
      States.push_back({Player->X, Player->Y, Player->Direction, Player->Frame});
    return States;
  }

  HWND Window = nullptr;
  TGameMain Game;

private:
  fs::path FOldDir, FDir;
};

TEST_F(GameSetup, FillsTheWorldAndStartsTheActorsWhereTheyBelong) {
  WriteSheet();
  // A value other than 0, so that the check after Setup proves a reset.
  Game.TickCount = 77;
  Game.Setup(Window, 640, 480, 16, false);
  EXPECT_EQ(Game.TickCount, 0);
  ASSERT_NE(GfxDevice, nullptr);
  ASSERT_NE(TileTexture, nullptr);
  ASSERT_NE(TileMap, nullptr);
  EXPECT_EQ(TileMap->Width(), 20);
  EXPECT_EQ(TileMap->Height(), 20);
  const std::array<std::array<int32_t, 3>, 6> Starts{
      {{0, 320, 240}, {1, 180, 80}, {1, 40, 200}, {1, 440, 130}, {1, 350, 35}, {1, 80, 400}}};
  for (size_t Index = 0; Index < Players.size(); ++Index) {
    SCOPED_TRACE(Index);
    ASSERT_NE(Players[Index], nullptr);
    EXPECT_EQ(Players[Index]->Kind, Starts[Index][0]);
    EXPECT_EQ(Players[Index]->X, Starts[Index][1]);
    EXPECT_EQ(Players[Index]->Y, Starts[Index][2]);
    EXPECT_EQ(Players[Index]->Texture, TileTexture);
  }
}

TEST_F(GameSetup, TileSheetFromTheSecondPlaceWhenTheWorkingFolderHasNone) {
  fs::create_directories("share/maze");
  WriteSheet();
  fs::rename("tiles.bmp", "share/maze/tiles.bmp");
  Game.TileSheetPaths.push_back("bin/../share/maze/tiles.bmp");
  // The path goes through bin and back out, which some systems can only follow if bin exists.
  fs::create_directory("bin");
  Game.Setup(Window, 640, 480, 16, false);
  ASSERT_NE(TileTexture, nullptr);
  Game.Tick();
  EXPECT_EQ(PixelAt(330, 255), Floor);
}

// The sheet built into the program when no place has one; a file anywhere still wins, and
// a bad file is still an error.
constexpr uint32_t BuiltInFloor = 0xff10a030;

TEST_F(GameSetup, TheBuiltInSheetWhenNoPlaceHasOne) {
  WriteSheet("built-in.bmp", BuiltInFloor);
  const std::vector<uint8_t> BuiltIn = BytesOf("built-in.bmp");
  fs::remove("built-in.bmp");
  Game.BuiltInTileSheet = BuiltIn;
  Game.TileSheetPaths.push_back("bin/tiles.bmp");
  Game.Setup(Window, 640, 480, 16, false);
  ASSERT_NE(TileTexture, nullptr);
  Game.Tick();
  EXPECT_EQ(PixelAt(330, 255), BuiltInFloor);
  // The icon is cut from the same decoded sheet: the player's cell is SheetRest.
  EXPECT_EQ(Game.WindowIcon, std::vector<uint32_t>(48 * 48, SheetRest));
}

TEST_F(GameSetup, AFileInAnyPlaceWinsOverTheBuiltInSheet) {
  WriteSheet("built-in.bmp", BuiltInFloor);
  const std::vector<uint8_t> BuiltIn = BytesOf("built-in.bmp");
  Game.BuiltInTileSheet = BuiltIn;
  fs::create_directory("bin");
  WriteSheet("bin/tiles.bmp");
  Game.TileSheetPaths.push_back("bin/tiles.bmp");
  Game.Setup(Window, 640, 480, 16, false);
  Game.Tick();
  EXPECT_EQ(PixelAt(330, 255), Floor);
}

TEST_F(GameSetup, ABadFileIsAnErrorEvenWithABuiltInSheet) {
  WriteSheet("built-in.bmp", BuiltInFloor);
  const std::vector<uint8_t> BuiltIn = BytesOf("built-in.bmp");
  Game.BuiltInTileSheet = BuiltIn;
  std::ofstream("tiles.bmp", std::ios::binary) << "BM this is not a bitmap";
  EXPECT_THROW(Game.Setup(Window, 640, 480, 16, false), TSetupError);
  EXPECT_EQ(GfxDevice, nullptr);
}

TEST_F(GameSetup, FloorTilesShowInTheFrame) {
  WriteSheet();
  Game.Setup(Window, 640, 480, 16, false);
  Game.Tick();
  // Below the player: (13,10) has free floor to its right, (14,10) the wall of (15,10).
  EXPECT_EQ(PixelAt(330, 255), Floor);
  // 340 / 24 = 14 and 255 / 24 = 10 give the cell, while 330 in the line above falls in column 13.
  EXPECT_EQ(PixelAt(340, 255), FloorWallRight);
  // Right of the map, behind the border walls.
  EXPECT_EQ(PixelAt(600, 20), Black);
}

TEST_F(GameSetup, WithoutATileSheetTheFrameShowsClearColourAndShadows) {
  Game.Setup(Window, 640, 480, 16, false);
  EXPECT_EQ(TileTexture, nullptr);
  EXPECT_TRUE(Game.WindowIcon.empty());
  Game.Tick();
  EXPECT_EQ(PixelAt(330, 255), ClearColor);
  EXPECT_EQ(PixelAt(600, 20), Black);
  // The actors still move.
  SetKeyHeld(VK_RIGHT, true);
  Game.Tick();
  ReleaseAllKeys();
  EXPECT_EQ(Players[0]->X, 322);
}

TEST_F(GameSetup, EverySetupStartsTheSameGame) {
  Game.Setup(Window, 640, 480, 16, false);
  for (int32_t Tick = 0; Tick < 300; ++Tick) Game.Tick();
  const auto First = ActorStates();
  // The second Setup runs on the same object with the old world still in place. A tick count,
  // random sequence or actor carried over would make the two runs differ.
  Game.Setup(Window, 640, 480, 16, false);
  for (int32_t Tick = 0; Tick < 300; ++Tick) Game.Tick();
  EXPECT_EQ(ActorStates(), First);
}

TEST_F(GameSetup, UndecodableTileSheetFailsNamingTheFile) {
  {
    // The inner block closes the stream, so the content is on disk before Setup opens the file. It
    // begins with the BM signature of a bitmap, but no valid header follows.
    std::ofstream File("tiles.bmp", std::ios::binary);
    File << "BM this is not a bitmap";
  }
  try {
    Game.Setup(Window, 640, 480, 16, false);
    FAIL() << "Setup succeeded";
  } catch (const TSetupError& Error) {
    const std::string Message = Error.what();
    EXPECT_NE(Message.find("tiles.bmp"), std::string::npos) << Message;
    // The message has to stay on a single line.
    EXPECT_EQ(Message.find('\n'), std::string::npos) << Message;
  }
}

TEST_F(GameSetup, DeviceFailureIsReportedWithItsReason) {
  try {
    Game.Setup(nullptr, 640, 480, 16, false);
    FAIL() << "Setup succeeded without a window";
  } catch (const TSetupError& Error) {
    EXPECT_NE(std::string(Error.what()).find("graphics device"), std::string::npos)
        << Error.what();
  }
}

// Shadow quads come in both windings (region 0 against region 7); both must fill.
TEST_F(GameSetup, ShadowQuadsOfBothWindingsFill) {
  Game.Setup(Window, 640, 480, 16, false);
  std::array<TFloatPoint, 4> Quad{};
  GfxDevice->Clear(0xffffffff);
  GfxDevice->BeginScene();
  // The eye lies right of and below this box, so the near edge runs from (0, 24) to (24, 0), where
  // X + Y = 24. Pixel (5, 5) adds up to 10 and lies in the shadow; (30, 30) adds up to 60 and lies
  // on the eye's side.
  Game.ShadowQuad(300, 300, 0, 0, 24, 24, Quad);
  GfxDevice->FillPolygon(Black, Quad, 4);
  // Here the eye is straight above the box, so the near edge is its top at Y 300. The shadow
  // covers Y 400 below it but not Y 250, between eye and box.
  Game.ShadowQuad(112, 200, 100, 300, 124, 324, Quad);
  GfxDevice->FillPolygon(Black, Quad, 4);
  GfxDevice->EndScene();
  GfxDevice->Present();
  EXPECT_EQ(PixelAt(5, 5), Black);       // between the region-0 quad's near corners
  EXPECT_EQ(PixelAt(30, 30), 0xffffffffu);  // the eye's side of them
  EXPECT_EQ(PixelAt(112, 400), Black);   // behind the region-7 box
  EXPECT_EQ(PixelAt(112, 250), 0xffffffffu);
}

// Every level opens with its own walls where its layout puts them: a cell shows the sheet's
// wall colour exactly when it or the cell below it is a wall (wall tops stand one cell
// higher), away from the figures, which share that colour.
class LevelOpening : public GameSetup, public testing::WithParamInterface<int32_t> {};

TEST_P(LevelOpening, WallsStandWhereTheLayoutPutsThem) {
  WriteSheet();
  Game.Level = GetParam();
  Game.Setup(Window, 640, 480, 16, false);
  const TLevel& Level = BuiltInLevel(GetParam());
  const TTileMap Layout(Level.Layout);
  for (int32_t Row = 0; Row < Layout.Height(); ++Row)
    for (int32_t Col = 0; Col < Layout.Width(); ++Col)
      ASSERT_EQ(TileMap->GetCell(Col, Row), Layout.GetCell(Col, Row)) << Col << ',' << Row;
  // The actors start where the level's record puts them, each on free floor.
  for (size_t Index = 0; Index < Players.size(); ++Index) {
    SCOPED_TRACE(Index);
    EXPECT_EQ(Players[Index]->Kind, Level.Starts[Index].Kind);
    EXPECT_EQ(Players[Index]->X, Level.Starts[Index].X);
    EXPECT_EQ(Players[Index]->Y, Level.Starts[Index].Y);
    EXPECT_TRUE(Players[Index]->CanStandAt(Players[Index]->X, Players[Index]->Y));
  }
  const auto Starts = ActorStates();
  Game.Tick();
  for (int32_t Row = 0; Row < Layout.Height(); ++Row)
    for (int32_t Col = 0; Col < Layout.Width(); ++Col) {
      const int32_t X = Col * TileSize + TileSize / 2, Y = Row * TileSize + TileSize / 2;
      bool NearFigure = false;
      for (const auto& Start : Starts)
        NearFigure |= std::abs(Start[0] - X) < TileSize && std::abs(Start[1] - Y) < TileSize;
      if (NearFigure) continue;
      const bool ShowsWall = Layout.IsWall(Col, Row) || Layout.IsWall(Col, Row + 1);
      EXPECT_EQ(PixelAt(X, Y) == SheetRest, ShowsWall) << "cell " << Col << ',' << Row;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelOpening, testing::Range(FirstLevel, LastLevel() + 1),
                         [](const testing::TestParamInfo<int32_t>& Info) {
                           return "Level" + std::to_string(Info.param);
                         });

TEST_F(GameSetup, TheSecondLevelOpensOnAnotherFrame) {
  WriteSheet();
  Game.Setup(Window, 640, 480, 16, false);
  Game.Tick();
  // Copied before the second Setup, because reading the window later would return the new level's
  // frame.
  const std::vector<uint32_t> First = Frame();
  Game.Level = 2;
  Game.Setup(Window, 640, 480, 16, false);
  Game.Tick();
  EXPECT_NE(Frame(), First);
  // The lone "@" block at (2, 4), free floor in the first layout.
  EXPECT_EQ(PixelAt(2 * TileSize + 12, 4 * TileSize + 12), SheetRest);
}

}  // namespace

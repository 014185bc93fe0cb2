// The actors: factory, facing, wall sliding, actor overlap, steering, drawing, the grid line
// walk and the three-ray visibility test.
#include "world/UPlayer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gfx/UGfxDevice.h"
#include "platform/input/KeyState.h"
#include "platform/Win32Api.h"
#include "tests/recording/RecordingGfxDevice.h"
#include "world/UConfig.h"
#include "world/UTileMap.h"
#include "world/UWorld.h"

namespace {

using TRows = std::vector<std::string>;

using TCells = std::vector<std::pair<int32_t, int32_t>>;

// A square of free cells with walls at the given cells.
TRows RowsWithWalls(const TCells& Walls, int32_t Size = 20) {
  const size_t Side = static_cast<size_t>(Size);
  TRows Rows(Side, std::string(Side, ' '));
  for (const auto& [Col, Row] : Walls) {
    Rows[static_cast<size_t>(Row)][static_cast<size_t>(Col)] = 'o';
  }
  return Rows;
}

TRows OpenRows(int32_t Size = 20) { return RowsWithWalls({}, Size); }

// Fills the world globals as set-up would, with a recording device, and empties them again.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto Device = std::make_unique<TRecordingGfxDevice>();
    Recorder = Device.get();
    GfxDevice = std::move(Device);
    TileTexture = &Sheet;
    UseMap(OpenRows());
    ReleaseAllKeys();
    ResetRandom();
  }
  void TearDown() override {
    for (auto& Player : Players) Player.reset();
    TileMap.reset();
    GfxDevice.reset();
    TileTexture = nullptr;
    EyeX = 0;
    EyeY = 0;
    ReleaseAllKeys();
  }
  void UseMap(const TRows& Rows) { TileMap = std::make_unique<TTileMap>(Rows); }
  TPlayer& Place(size_t Index, int32_t Kind, int32_t X, int32_t Y) {
    Players[Index] = CreatePlayer(Kind, X, Y);
    return *Players[Index];
  }

  TTextureInfo Sheet;
  TRecordingGfxDevice* Recorder = nullptr;
};

// ---- Factory ---------------------------------------------------------------------------------

TEST_F(WorldTest, FactoryMakesTheTwoKindsWithTheirStartFields) {
  for (int32_t Kind : {0, 1}) {
    SCOPED_TRACE(Kind);
    const std::unique_ptr<TPlayer> Player = CreatePlayer(Kind, 180, 80);
    ASSERT_NE(Player, nullptr);
    EXPECT_EQ(dynamic_cast<TMainPlayer*>(Player.get()) != nullptr, Kind == 0);
    EXPECT_EQ(dynamic_cast<TNonPlayer*>(Player.get()) != nullptr, Kind == 1);
    EXPECT_EQ(Player->Texture, &Sheet);
    EXPECT_EQ(Player->X, 180);
    EXPECT_EQ(Player->Y, 80);
    EXPECT_EQ(Player->Kind, Kind);
    EXPECT_EQ(Player->Direction, 0);
    EXPECT_EQ(Player->Frame, 0);
    EXPECT_EQ(Player->HalfWidth, 8);
    EXPECT_EQ(Player->HalfHeight, 8);
    EXPECT_EQ(Player->Speed, 2);
  }
  for (int32_t Kind : {2, -1, INT_MAX, INT_MIN}) EXPECT_EQ(CreatePlayer(Kind, 0, 0), nullptr);
}

TEST_F(WorldTest, StartPositionsStandOnFreeFloorOfTheFirstLayout) {
  UseMap(Level1);
  const std::vector<std::pair<int32_t, int32_t>> Starts = {
      {320, 240}, {180, 80}, {40, 200}, {440, 130}, {350, 35}, {80, 400}};
  TPlayer& Player = Place(0, 0, 0, 0);
  for (const auto& [X, Y] : Starts) {
    SCOPED_TRACE(testing::Message() << X << "," << Y);
    EXPECT_TRUE(Player.CanStandAt(X, Y));
  }
}

// ---- Standing and moving -----------------------------------------------------------------------

TEST_F(WorldTest, CanStandAtUsesTruncatingCellsAndTheInclusiveBox) {
  TPlayer& Player = Place(0, 0, 0, 0);
  struct TCase {
    int32_t X, Y;
    bool Expected;
  };
  const std::vector<TCase> Cases = {
      {0, 0, true},      // corners at -8 fall in cell 0: division truncates toward zero
      {-15, 0, true},    // left edge -23 is still cell 0
      {-16, 0, false},   // left edge -24 is cell -1, outside
      {0, -16, false},
      {471, 240, true},  // right edge 479, the last column
      {472, 240, false}, // right edge 480, past the map
      {240, 472, false},
      {INT_MAX, INT_MAX, false}, {INT_MIN, INT_MIN, false}, {INT_MAX, 0, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.X << "," << Case.Y);
    EXPECT_EQ(Player.CanStandAt(Case.X, Case.Y), Case.Expected);
  }
  UseMap(RowsWithWalls({{2, 1}}));
  EXPECT_TRUE(Player.CanStandAt(39, 36));   // right edge 47: column 1
  EXPECT_FALSE(Player.CanStandAt(40, 36));  // right edge 48: column 2, a wall
  EXPECT_FALSE(Player.CanStandAt(60, 20));  // only the top-left corner is on the wall
}

struct TFacingCase {
  int32_t DX, DY;
  int32_t Direction;
};

TEST_F(WorldTest, MoveFacesTheStepHorizontalFirst) {
  const std::vector<TFacingCase> Cases = {
      {3, -2, 2}, {-3, 2, 1}, {-1, -1, 1}, {1, 1, 2}, {0, 5, 0}, {0, -5, 3}, {0, 0, 3},
  };
  for (const TFacingCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.DX << "," << Case.DY);
    TPlayer& Player = Place(0, 0, 240, 240);
    Player.Direction = 3;
    Player.Move(Case.DX, Case.DY);
    EXPECT_EQ(Player.Direction, Case.Direction);
    EXPECT_EQ(Player.X, 240 + Case.DX);
    EXPECT_EQ(Player.Y, 240 + Case.DY);
  }
}

TEST_F(WorldTest, MoveTurnsEvenWhenRefused) {
  // A pocket of one free cell: (39, 32) has its box against the right and top walls.
  UseMap({"ooo", "o o", "ooo"});
  TPlayer& Player = Place(0, 0, 39, 32);
  Player.Move(3, -2);
  EXPECT_EQ(Player.Direction, 2);
  EXPECT_EQ(Player.X, 39);
  EXPECT_EQ(Player.Y, 32);
  Player.Y = 36;  // box bottom 44: five more reaches row 2
  Player.Move(0, 5);
  EXPECT_EQ(Player.Direction, 0);
  EXPECT_EQ(Player.Y, 36);
}

struct TSlideCase {
  const char* Name;
  TCells Walls;
  int32_t StartX, StartY, DX, DY;
  int32_t ExpectedX, ExpectedY;
};

TEST_F(WorldTest, BlockedDiagonalSlidesHorizontalFirst) {
  // From (36, 36) in cell (1, 1) a step of 4 reaches into column 2 and row 2; from (33, 33)
  // a step of -4 reaches into column 0 and row 0.
  const std::vector<TSlideCase> Cases = {
      {"open", {}, 36, 36, 4, 4, 40, 40},
      {"corner blocked: horizontal", {{2, 2}}, 36, 36, 4, 4, 40, 36},
      {"right blocked: vertical", {{2, 1}, {2, 2}}, 36, 36, 4, 4, 36, 40},
      {"below blocked: horizontal", {{1, 2}, {2, 2}}, 36, 36, 4, 4, 40, 36},
      {"all blocked", {{2, 1}, {1, 2}, {2, 2}}, 36, 36, 4, 4, 36, 36},
      {"straight step never slides", {{2, 1}}, 36, 36, 4, 0, 36, 36},
      {"up-left corner: horizontal", {{0, 0}}, 33, 33, -4, -4, 29, 33},
      {"up-left, left blocked: vertical", {{0, 0}, {0, 1}}, 33, 33, -4, -4, 33, 29},
  };
  for (const TSlideCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    UseMap(RowsWithWalls(Case.Walls, 4));
    TPlayer& Player = Place(0, 0, Case.StartX, Case.StartY);
    Player.Move(Case.DX, Case.DY);
    EXPECT_EQ(Player.X, Case.ExpectedX);
    EXPECT_EQ(Player.Y, Case.ExpectedY);
  }
}

TEST_F(WorldTest, ActorsKeepTheirBoxesApart) {
  TPlayer& Still = Place(0, 1, 100, 100);
  TPlayer& Mover = Place(1, 1, 117, 100);
  Mover.Move(-1, 0);
  EXPECT_EQ(Mover.X, 116);  // exactly 16 apart is allowed
  Mover.Move(-1, 0);
  EXPECT_EQ(Mover.X, 116);  // 15 apart is refused
  EXPECT_EQ(Mover.Direction, 1);

  // Boxes apart on one axis never collide on the other.
  Mover.X = 100;
  Mover.Y = 117;
  Mover.Move(0, -1);
  EXPECT_EQ(Mover.Y, 116);
  Mover.Move(0, -1);
  EXPECT_EQ(Mover.Y, 116);

  // The other actor's own half width counts.
  Still.HalfWidth = 20;
  Mover.X = 129;
  Mover.Y = 100;
  Mover.Move(-1, 0);
  EXPECT_EQ(Mover.X, 128);
  Mover.Move(-1, 0);
  EXPECT_EQ(Mover.X, 128);
}

TEST_F(WorldTest, AnOverlappingStepIsRefusedWholeWithoutSliding) {
  Place(0, 1, 100, 100);
  TPlayer& Mover = Place(1, 1, 116, 84);
  // Either axis alone would be allowed; the diagonal overlaps, so nothing moves.
  Mover.Move(-1, 1);
  EXPECT_EQ(Mover.X, 116);
  EXPECT_EQ(Mover.Y, 84);
}

TEST_F(WorldTest, OverlapIsTestedWithTheStepLeftAfterWallSliding) {
  UseMap(RowsWithWalls({{2, 2}}, 4));
  // The diagonal target (40, 40) would overlap the other actor; the slid step (40, 36) does not.
  Place(0, 1, 40, 55);
  TPlayer& Mover = Place(1, 1, 36, 36);
  Mover.Move(4, 4);
  EXPECT_EQ(Mover.X, 40);
  EXPECT_EQ(Mover.Y, 36);

  // And the other way round: the slid step overlaps, so the move is refused.
  Players[0]->X = 55;
  Players[0]->Y = 21;
  Mover.X = 36;
  Mover.Move(4, 4);
  EXPECT_EQ(Mover.X, 36);
  EXPECT_EQ(Mover.Y, 36);
}

TEST_F(WorldTest, LaterActorsSeeEarlierMovesAndEmptySlotsAreSkipped) {
  TPlayer& First = Place(0, 1, 100, 100);
  TPlayer& Second = Place(5, 1, 120, 100);
  First.Move(4, 0);  // now 16 apart
  Second.Move(-1, 0);
  EXPECT_EQ(Second.X, 120);
}

TEST_F(WorldTest, HugeStepsNeitherOverflowNorMove) {
  TPlayer& Player = Place(0, 0, 240, 240);
  Player.Move(INT_MAX, INT_MAX);
  Player.Move(INT_MIN, INT_MIN);
  Player.Move(INT_MIN, 0);
  EXPECT_EQ(Player.X, 240);
  EXPECT_EQ(Player.Y, 240);
  EXPECT_EQ(Player.Direction, 1);
}

// ---- Steering ----------------------------------------------------------------------------------

struct TKeyCase {
  const char* Name;
  std::vector<int32_t> Keys;
  int32_t DX, DY, Direction;
};

TEST_F(WorldTest, MainPlayerReadsTheArrowKeysLaterKeysWinning) {
  const std::vector<TKeyCase> Cases = {
      {"none", {}, 0, 0, 1},
      {"up", {VK_UP}, 0, -2, 3},
      {"down", {VK_DOWN}, 0, 2, 0},
      {"left", {VK_LEFT}, -2, 0, 1},
      {"right", {VK_RIGHT}, 2, 0, 2},
      {"up and down: down", {VK_UP, VK_DOWN}, 0, 2, 0},
      {"left and right: right", {VK_LEFT, VK_RIGHT}, 2, 0, 2},
      {"up and left", {VK_UP, VK_LEFT}, -2, -2, 1},
      {"all four", {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}, 2, 2, 2},
      {"escape is not steering", {VK_ESCAPE}, 0, 0, 1},
  };
  for (const TKeyCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ReleaseAllKeys();
    for (int32_t Key : Case.Keys) SetKeyHeld(Key, true);
    TPlayer& Player = Place(0, 0, 240, 240);
    Player.Direction = 1;
    Player.Think();
    EXPECT_EQ(Player.X, 240 + Case.DX);
    EXPECT_EQ(Player.Y, 240 + Case.DY);
    EXPECT_EQ(Player.Direction, Case.Direction);
  }
}

TEST_F(WorldTest, MainPlayerStepsBySpeed) {
  SetKeyHeld(VK_LEFT, true);
  TPlayer& Player = Place(0, 0, 240, 240);
  Player.Speed = 5;
  Player.Think();
  EXPECT_EQ(Player.X, 235);
}

TEST_F(WorldTest, NonPlayerDrawsItsVerticalStepFirst) {
  // The generator's first draws from its fixed seed are 1, 2, 2, 0, 1, 2, 1, 0.
  TPlayer& Player = Place(1, 1, 240, 240);
  const std::vector<std::pair<int32_t, int32_t>> Steps = {{1, 0}, {-1, 1}, {1, 0}, {-1, 0}};
  int32_t X = 240;
  int32_t Y = 240;
  for (const auto& [DX, DY] : Steps) {
    Player.Think();
    X += DX;
    Y += DY;
    EXPECT_EQ(Player.X, X);
    EXPECT_EQ(Player.Y, Y);
  }
}

TEST_F(WorldTest, NonPlayersWanderTheSameWayAfterEveryReset) {
  auto Wander = [this] {
    ResetRandom();
    TPlayer& Player = Place(1, 1, 240, 240);
    std::vector<std::pair<int32_t, int32_t>> Path;
    for (int32_t Step = 0; Step < 200; ++Step) {
      const int32_t X = Player.X;
      const int32_t Y = Player.Y;
      Player.Think();
      EXPECT_LE(std::abs(Player.X - X), 1);
      EXPECT_LE(std::abs(Player.Y - Y), 1);
      Path.emplace_back(Player.X, Player.Y);
    }
    return Path;
  };
  EXPECT_EQ(Wander(), Wander());
}

// ---- Drawing -----------------------------------------------------------------------------------

TEST_F(WorldTest, DrawPicksTheSpriteByKindFacingAndFrame) {
  for (int32_t Kind : {0, 1}) {
    for (int32_t Direction = 0; Direction < 4; ++Direction) {
      for (int32_t Frame = 0; Frame < 2; ++Frame) {
        SCOPED_TRACE(testing::Message() << Kind << " " << Direction << " " << Frame);
        TPlayer Player;
        Player.Texture = &Sheet;
        Player.X = 320;
        Player.Y = 240;
        Player.Kind = Kind;
        Player.Direction = Direction;
        Player.Frame = Frame;
        Recorder->Calls.clear();
        Player.TPlayer::Draw(200);
        ASSERT_EQ(Recorder->Sprites().size(), 1u);
        const TSpriteCall Expected{308, 224, &Sheet, (Direction * 2 + Frame) * 24,
                                   (Kind + 2) * 24, 24, 24, 255, 200, 0, 100};
        EXPECT_EQ(Recorder->Sprites()[0], Expected);
      }
    }
  }
}

TEST_F(WorldTest, DrawWorkedCases) {
  TPlayer& Main = Place(0, 0, 320, 240);
  Main.Direction = 2;
  Main.Frame = 1;
  Main.Draw(255);
  ASSERT_EQ(Recorder->Sprites().size(), 1u);
  EXPECT_EQ(Recorder->Sprites()[0],
            (TSpriteCall{308, 224, &Sheet, 120, 48, 24, 24, 255, 255, 0, 100}));

  // The sprite's bottom follows the box's bottom.
  Main.HalfHeight = 10;
  Main.Draw(255);
  EXPECT_EQ(Recorder->Sprites().back().Y, 226);

  // With the eye on the non-player every ray is clear.
  TPlayer& Other = Place(1, 1, 100, 100);
  EyeX = 100;
  EyeY = 100;
  Other.Direction = 3;
  Recorder->Calls.clear();
  Other.Draw(255);
  ASSERT_EQ(Recorder->Sprites().size(), 1u);
  EXPECT_EQ(Recorder->Sprites()[0],
            (TSpriteCall{88, 84, &Sheet, 144, 72, 24, 24, 255, 255, 0, 100}));
}

TEST_F(WorldTest, DrawWithoutDeviceOrTextureIsHarmless) {
  TileTexture = nullptr;
  TPlayer& Player = Place(0, 0, 320, 240);
  Player.Draw(255);
  ASSERT_EQ(Recorder->Sprites().size(), 1u);
  EXPECT_EQ(Recorder->Sprites()[0].Info, nullptr);
  GfxDevice.reset();
  Player.Draw(255);
}

struct TIntensityCase {
  const char* Name;
  TCells Walls;
  int32_t Hits;
};

TEST_F(WorldTest, NonPlayerIntensityFollowsTheClearRays) {
  // Eye (100, 100), figure (150, 100): side points (150, 108) in cell (6, 4) and (150, 92) in
  // cell (6, 3). The ray to (150, 92) reaches row 3 in column 5, so it never enters (6, 4).
  const std::vector<TIntensityCase> Cases = {
      {"open", {}, 3},
      {"upper side point walled", {{6, 3}}, 2},
      {"centre and lower side walled", {{6, 4}}, 1},
      {"all walled", {{6, 3}, {6, 4}}, 0},
  };
  for (const TIntensityCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    UseMap(RowsWithWalls(Case.Walls));
    EyeX = 100;
    EyeY = 100;
    TPlayer& Figure = Place(1, 1, 150, 100);
    int32_t Hits = -1;
    EXPECT_EQ(Figure.IsVisible(100, 100, 150, 100, Hits), Case.Hits > 0);
    EXPECT_EQ(Hits, Case.Hits);
    Recorder->Calls.clear();
    Figure.Draw(10);  // the received intensity is ignored
    if (Case.Hits == 0) {
      EXPECT_TRUE(Recorder->Sprites().empty());
    } else {
      ASSERT_EQ(Recorder->Sprites().size(), 1u);
      EXPECT_EQ(Recorder->Sprites()[0].Intensity, Case.Hits * 255 / 3);
    }
  }
}

TEST_F(WorldTest, IsVisibleUsesItsArgumentsNotTheActorsPosition) {
  UseMap(RowsWithWalls({{6, 3}, {6, 4}}));
  TPlayer& Figure = Place(1, 1, 150, 100);
  int32_t Hits = -1;
  EXPECT_TRUE(Figure.IsVisible(100, 100, 110, 100, Hits));
  EXPECT_EQ(Hits, 3);
  EXPECT_FALSE(Figure.IsVisible(100, 100, 150, 100, Hits));
  EXPECT_EQ(Hits, 0);  // written even when nothing is visible
}

struct TSideCase {
  int32_t EyeX, EyeY, X, Y;
  TSidePoints Expected;
};

TEST(SidePoints, WorkedExamples) {
  const std::vector<TSideCase> Cases = {
      {320, 240, 180, 80, {186, 75, 174, 85}},
      {320, 240, 440, 130, {445, 136, 435, 124}},
      {100, 100, 100, 50, {108, 50, 92, 50}},
      {100, 100, 150, 100, {150, 108, 150, 92}},
      {100, 100, 50, 100, {50, 92, 50, 108}},
      {100, 100, 100, 150, {92, 150, 108, 150}},
  };
  for (const TSideCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.X << "," << Case.Y);
    const TSidePoints Side = GetSidePoints(Case.EyeX, Case.EyeY, Case.X, Case.Y, 8, 8);
    EXPECT_EQ(Side.FirstX, Case.Expected.FirstX);
    EXPECT_EQ(Side.FirstY, Case.Expected.FirstY);
    EXPECT_EQ(Side.SecondX, Case.Expected.SecondX);
    EXPECT_EQ(Side.SecondY, Case.Expected.SecondY);
  }
  // The half extents scale the two axes apart: an ellipse, not a circle.
  const TSidePoints Wide = GetSidePoints(100, 100, 100, 50, 12, 4);
  EXPECT_EQ(Wide.FirstX, 112);
  EXPECT_EQ(Wide.SecondX, 88);
}

#if LDBL_MANT_DIG == 64
// The side points as they were formed before, in long double throughout.
TSidePoints LongDoubleSidePoints(int32_t DX, int32_t DY, int32_t HalfWidth, int32_t HalfHeight) {
  const long double A = std::atan2(static_cast<long double>(DY), static_cast<long double>(DX));
  const long double First = A - 1.5707963267948966L;
  const long double Second = A + 1.5707963267948966L;
  const auto Offset = [](long double Value, int32_t Half) {
    return static_cast<int32_t>(std::nearbyint(Value * Half));
  };
  return {Offset(std::cos(First), HalfWidth), Offset(std::sin(First), HalfHeight),
          Offset(std::cos(Second), HalfWidth), Offset(std::sin(Second), HalfHeight)};
}
#endif

// FNV-1a over the four offsets of every case.
class TSideHash {
public:
  void Mix(const TSidePoints& Side) {
    for (const int32_t Value : {Side.FirstX, Side.FirstY, Side.SecondX, Side.SecondY})
      FValue = (FValue ^ static_cast<uint32_t>(Value)) * 0x100000001B3u;
  }
  uint64_t Value() const { return FValue; }

private:
  uint64_t FValue = 0xCBF29CE484222325u;
};

// The long double path's hash over the whole maze where long double is x87's (the Linux
// build's), computed there beside the double path's below: so where long double is a slow
// software quad (the browser build's run of this suite) the double path is still held to the
// long double results, not to whatever it once produced.
constexpr uint64_t LongDoubleHash = 0xE871EC884151A795u;

// Every eye-to-figure offset inside the maze with the figures' half extents: the double
// arithmetic gives the long double results, case by case where long double is x87's, and
// through their hash on every platform.
TEST(SidePoints, DoubleGivesTheLongDoubleOffsetsOverTheWholeMaze) {
  const int32_t Reach = static_cast<int32_t>(Level1.size()) * TileSize;
  const TPlayer Figure;
  TSideHash Hash;
  [[maybe_unused]] TSideHash ReferenceHash;
  int64_t Differing = 0;
  for (int32_t DY = -Reach; DY <= Reach; ++DY) {
    for (int32_t DX = -Reach; DX <= Reach; ++DX) {
      const TSidePoints Side = GetSidePoints(DX, DY, 0, 0, Figure.HalfWidth, Figure.HalfHeight);
      Hash.Mix(Side);
#if LDBL_MANT_DIG == 64
      const TSidePoints Old = LongDoubleSidePoints(DX, DY, Figure.HalfWidth, Figure.HalfHeight);
      ReferenceHash.Mix(Old);
      if (Side.FirstX != Old.FirstX || Side.FirstY != Old.FirstY ||
          Side.SecondX != Old.SecondX || Side.SecondY != Old.SecondY)
        ++Differing;
#endif
    }
  }
  EXPECT_EQ(Differing, 0);
#if LDBL_MANT_DIG == 64
  EXPECT_EQ(ReferenceHash.Value(), LongDoubleHash) << "the long double path, reach " << Reach;
#endif
  EXPECT_EQ(Hash.Value(), LongDoubleHash) << "the double path, reach " << Reach;
}

TEST(SidePoints, EyeOnTheFigureGivesPointsAboveAndBelow) {
  // atan2(0, 0) is 0: the side points are a quarter turn either way from straight right.
  const TSidePoints Side = GetSidePoints(50, 60, 50, 60, 8, 8);
  EXPECT_EQ(Side.FirstX, 50);
  EXPECT_EQ(Side.FirstY, 52);
  EXPECT_EQ(Side.SecondX, 50);
  EXPECT_EQ(Side.SecondY, 68);
}

// ---- The grid line walk ------------------------------------------------------------------------

struct TLineCase {
  const char* Name;
  TRows Rows;
  int32_t X1, Y1, X2, Y2;
  bool Clear;
};

void PrintTo(const TLineCase& Case, std::ostream* Out) {
  *Out << Case.X1 << "," << Case.Y1 << " to " << Case.X2 << "," << Case.Y2;
}

class LineWalk : public ::testing::TestWithParam<TLineCase> {
 protected:
  void TearDown() override { TileMap.reset(); }
};

TEST_P(LineWalk, Result) {
  const TLineCase& Case = GetParam();
  TileMap = std::make_unique<TTileMap>(Case.Rows);
  EXPECT_EQ(IsLineClear(Case.X1, Case.Y1, Case.X2, Case.Y2), Case.Clear);
}

const TLineCase LineCases[] = {
    {"ZeroLengthOnAWall", {"o "}, 5, 5, 5, 5, true},
    {"SameCellWall", {"o "}, 2, 3, 20, 21, true},
    {"StartCellNeverTested", {"o  "}, 10, 10, 60, 10, true},
    {"StartIsTheSmallerX", {"o  "}, 60, 10, 10, 10, true},
    {"EndCellTested", {"  o"}, 10, 10, 60, 10, false},
    {"EndCellTestedReversed", {"  o"}, 60, 10, 10, 10, false},
    {"VerticalIntoWall", {" ", "o"}, 10, 10, 10, 30, false},
    {"VerticalFromWall", {" ", "o"}, 10, 30, 10, 10, true},
    {"CornerCrossingSkipsSideCells", {" o", "o "}, 0, 0, 47, 47, true},
    {"CornerCrossingTestsDiagonalCell", {"  ", " o"}, 0, 0, 47, 47, false},
    // X-major, 2 across and 1 down from the bottom pixel row of row 0: E starts at 0 and the
    // tie goes straight, so the walk goes from (0, 0) straight to (1, 1).
    {"XMajorTieGoesStraight", {"  ", "o "}, 22, 23, 24, 24, true},
    {"XMajorTieThenDiagonal", {"  ", " o"}, 22, 23, 24, 24, false},
    {"YMajorTieGoesStraight", {" o", "  "}, 23, 22, 24, 24, true},
    {"YMajorTieThenDiagonal", {"  ", " o"}, 23, 22, 24, 24, false},
    {"HorizontalNeverChangesRow", {"     ", "ooooo"}, 0, 23, 119, 23, true},
    {"VerticalNeverChangesColumn", {" o", " o", " o"}, 23, 0, 23, 71, true},
    {"NegativeCoordinatesShareCellZero", {"  "}, -23, 5, 23, 5, true},
    {"LeavingTheMapBlocks", {"  "}, 5, 5, 5, -24, false},
    {"StartOutsideTheMapIsNotTested", {"  "}, 5, -24, 5, 5, true},
    {"StartOutsideLeft", {"  "}, -24, 5, 30, 5, true},
    {"PastTheRightEdge", {"  "}, 30, 5, 48, 5, false},
    {"HugeSpan", {"  "}, INT_MIN, 0, INT_MAX, 0, false},
    {"HugeVerticalSpan", {"  "}, 0, INT_MAX, 0, INT_MIN, false},
    {"ShallowLineEntersTheLowerRowLate", {"    ", "o   "}, 0, 20, 95, 30, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineWalk, ::testing::ValuesIn(LineCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(LineWalkProperty, SameResultBothWaysWhenXDiffers) {
  TileMap = std::make_unique<TTileMap>(Level1);
  int32_t Blocked = 0;
  int32_t Clear = 0;
  for (int32_t X1 = 30; X1 < 480; X1 += 37) {
    for (int32_t Y1 = 30; Y1 < 480; Y1 += 41) {
      for (int32_t X2 = 11; X2 < 480; X2 += 53) {
        for (int32_t Y2 = 13; Y2 < 480; Y2 += 47) {
          if (X1 == X2) continue;
          const bool Forward = IsLineClear(X1, Y1, X2, Y2);
          ASSERT_EQ(Forward, IsLineClear(X2, Y2, X1, Y1))
              << X1 << "," << Y1 << " " << X2 << "," << Y2;
          ++(Forward ? Clear : Blocked);
        }
      }
    }
  }
  // Both outcomes occur, so the comparison above means something.
  EXPECT_GT(Clear, 0);
  EXPECT_GT(Blocked, 0);
  TileMap.reset();
}

}  // namespace

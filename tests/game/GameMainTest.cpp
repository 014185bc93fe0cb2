// The controller's update, render pass and shadow geometry, against a recording device.
#include "game/UGameMain.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/KeyState.h"
#include "platform/Win32Api.h"
#include "tests/recording/RecordingGfxDevice.h"
#include "world/UConfig.h"
#include "world/UPlayer.h"
#include "world/UTileMap.h"
#include "world/UWorld.h"

namespace {

// Runs the controller on the world's global state and compares positions, frames and recorded draw
// calls with expected values. GameWorld builds those globals before each test and clears them
// afterwards. The shadow quad is tested on its own first, because the render test takes its
// expected quads from the same ShadowQuad. The render tests then examine the device's call log,
// one of them call by call, while the update tests hold keys, step the game and look at the
// players, the eye and TickCount.
constexpr uint32_t ClearColor = 0xff200080;
constexpr uint32_t ShadowColor = 0xff000000;

struct TStart {
  int32_t Kind, X, Y;
};
// The order matters: index 0 is the main player, whose position is also the eye used by the render
// tests, and actors are later addressed by index.
constexpr std::array<TStart, 6> Starts{{
    {0, 320, 240}, {1, 180, 80}, {1, 40, 200}, {1, 440, 130}, {1, 350, 35}, {1, 80, 400}}};

// The world globals as Setup leaves them, but with a recording device and a texture record
// that no device made.
class GameWorld : public testing::Test {
protected:
  void SetUp() override {
    auto Device = std::make_unique<TRecordingGfxDevice>();
    // The raw pointer is taken before ownership moves to GfxDevice. It stays usable until TearDown
    // resets that global.
    Recorder = Device.get();
    GfxDevice = std::move(Device);
    TileTexture = &Texture;
    ResetRandom();
    for (size_t Index = 0; Index < Starts.size(); ++Index)
      Players[Index] = CreatePlayer(Starts[Index].Kind, Starts[Index].X, Starts[Index].Y);
    TileMap = std::make_unique<TTileMap>(Level1);
    ReleaseAllKeys();
  }
  void TearDown() override {
    ReleaseAllKeys();
    for (auto& Player : Players) Player.reset();
    TileMap.reset();
    GfxDevice.reset();
    // The globals outlive the fixture, and this one points at its Texture member, so leaving it
    // set would give later code a dangling pointer.
    TileTexture = nullptr;
    EyeX = 0;
    EyeY = 0;
  }

  TTextureInfo Texture;
  TRecordingGfxDevice* Recorder = nullptr;
  TGameMain Game;
};

// Returns the corners in ShadowQuad's order: near point, its far point, the other near point's far
// point, then that near point. The list has its four entries before the call.
std::vector<TFloatPoint> Shadow(TGameMain& Game, int32_t EX, int32_t EY, float Left, float Top,
                                 float Right, float Bottom) {
  std::vector<TFloatPoint> Points(4);
  Game.ShadowQuad(EX, EY, Left, Top, Right, Bottom, Points);
  return Points;
}

// ---- ShadowQuad ----

struct TShadowCase {
  const char* Name;
  int32_t EyeX, EyeY;
  // Only the near points are listed; the test derives points 1 and 2 by extruding P0 and P3 away
  // from the eye.
  TFloatPoint P0, P3;
};

class ShadowRegions : public testing::TestWithParam<TShadowCase> {};

// The box (48, 48)-(72, 72); near points by where the eye lies, far points 1500 times as
// far from the eye.
TEST_P(ShadowRegions, NearPointsAndExtrusion) {
  const TShadowCase& Case = GetParam();
  TGameMain Game;
  const auto Points = Shadow(Game, Case.EyeX, Case.EyeY, 48, 48, 72, 72);
  // Calculated in double and narrowed once at the end, so exact comparison is possible. For an eye
  // at x 100 and a near point at x 48 the far x is 100 - 52 * 1500 = -77900.
  const double EX = Case.EyeX, EY = Case.EyeY;
  EXPECT_EQ(Points[0].X, Case.P0.X);
  EXPECT_EQ(Points[0].Y, Case.P0.Y);
  EXPECT_EQ(Points[3].X, Case.P3.X);
  EXPECT_EQ(Points[3].Y, Case.P3.Y);
  EXPECT_EQ(Points[1].X, static_cast<float>(EX + (Case.P0.X - EX) * 1500));
  EXPECT_EQ(Points[1].Y, static_cast<float>(EY + (Case.P0.Y - EY) * 1500));
  EXPECT_EQ(Points[2].X, static_cast<float>(EX + (Case.P3.X - EX) * 1500));
  EXPECT_EQ(Points[2].Y, static_cast<float>(EY + (Case.P3.Y - EY) * 1500));
}

// The numbering leaves out 4; an eye within the box in both directions has its own test below. The
// border cases pair neighbours: eye x 72 gives the same near points as Region1, while 73 gives
// those of Region0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShadowRegions,
    testing::Values(
        TShadowCase{"Region0RightBelow", 100, 100, {48, 72}, {72, 48}},
        TShadowCase{"Region1Below", 60, 100, {48, 72}, {72, 72}},
        TShadowCase{"Region2LeftBelow", 10, 100, {48, 48}, {72, 72}},
        TShadowCase{"Region3Right", 100, 60, {72, 48}, {72, 72}},
        TShadowCase{"Region5Left", 10, 60, {48, 48}, {48, 72}},
        TShadowCase{"Region6RightAbove", 100, 10, {48, 48}, {72, 72}},
        TShadowCase{"Region7Above", 60, 10, {48, 48}, {72, 48}},
        TShadowCase{"Region8LeftAbove", 10, 10, {48, 72}, {72, 48}},
        // A coordinate equal to a bound lies within the span; one unit beyond it does not.
        TShadowCase{"EyeXOnRightIsWithin", 72, 100, {48, 72}, {72, 72}},
        TShadowCase{"EyeXPastRight", 73, 100, {48, 72}, {72, 48}},
        TShadowCase{"EyeXOnLeftIsWithin", 48, 100, {48, 72}, {72, 72}},
        TShadowCase{"EyeXBeforeLeft", 47, 100, {48, 48}, {72, 72}},
        TShadowCase{"EyeYOnBottomIsWithin", 100, 72, {72, 48}, {72, 72}},
        TShadowCase{"EyeYPastBottom", 100, 73, {48, 72}, {72, 48}},
        TShadowCase{"EyeYOnTopIsWithin", 100, 48, {72, 48}, {72, 72}},
        TShadowCase{"EyeYAboveTop", 100, 47, {48, 48}, {72, 72}}),
    [](const testing::TestParamInfo<TShadowCase>& Info) { return std::string(Info.param.Name); });

TEST(ShadowQuad, WorkedExampleFromTheEyeAt300) {
  TGameMain Game;
  // For the near point (0, 24) the far x is 300 - 300 * 1500 = -449700 and the far y is 300 - 276
  // * 1500 = -413700. The other near point, (24, 0), mirrors it.
  const auto Points = Shadow(Game, 300, 300, 0, 0, 24, 24);
  const std::array<TFloatPoint, 4> Expected{
      {{0, 24}, {-449700, -413700}, {-413700, -449700}, {24, 0}}};
  for (size_t Index = 0; Index < 4; ++Index) {
    SCOPED_TRACE(Index);
    EXPECT_EQ(Points[Index].X, Expected[Index].X);
    EXPECT_EQ(Points[Index].Y, Expected[Index].Y);
  }
}

// The eye inside the box or on its border has no outline to extrude: the quad must have no
// area, so that it draws nothing.
TEST(ShadowQuad, EyeInsideTheBoxGivesAQuadWithoutArea) {
  TGameMain Game;
  for (const auto& Eye : std::vector<std::array<int32_t, 2>>{{60, 60}, {48, 48}, {72, 72}}) {
    SCOPED_TRACE(testing::Message() << Eye[0] << "," << Eye[1]);
    const auto Points = Shadow(Game, Eye[0], Eye[1], 48, 48, 72, 72);
    // Stricter than zero area: all four corners must coincide, so not even a line remains.
    for (const TFloatPoint& Point : Points) {
      EXPECT_EQ(Point.X, Points[0].X);
      EXPECT_EQ(Point.Y, Points[0].Y);
    }
  }
}

// ---- Render ----

struct TPass {
  size_t Begin, End;
};

class RenderPass : public GameWorld {
protected:
  // Sets the eye by hand, since no Update runs here to move it to the main player, and empties the
  // log so that only this render's calls are compared.
  void Render() {
    EyeX = 320;
    EyeY = 240;
    Recorder->Calls.clear();
    Game.Render();
  }
  const std::vector<TGfxCall>& Calls() const { return Recorder->Calls; }

  // Expects a tile sprite with every fixed argument of the render pass.
  void ExpectTile(const TGfxCall& Call, int32_t X, int32_t Y, int32_t SrcX, int32_t SrcY) {
    // A failed ASSERT leaves only this helper; the calling test goes on to its next record.
    ASSERT_EQ(Call.Name, "DrawSpriteEx");
    EXPECT_EQ(Call.Info, &Texture);
    EXPECT_EQ(Call.Args, (std::vector<int64_t>{X, Y, SrcX, SrcY, 24, 24, 255, 255, 0, 100}));
  }
};

TEST_F(RenderPass, CallSequenceMatchesTheMapPassByPass) {
  Render();
  const auto& Log = Calls();
  // One cursor runs through the whole log, so a missing, extra or misplaced call shows up at the
  // position where the order first differs.
  size_t At = 0;
  ASSERT_GE(Log.size(), 2u);
  EXPECT_EQ(Log[At].Name, "Clear");
  EXPECT_EQ(Log[At++].Args, std::vector<int64_t>{ClearColor});
  EXPECT_EQ(Log[At++].Name, "BeginScene");

  // Floor pass, row by row, from the layout's text itself.
  size_t Floors = 0;
  for (int32_t Row = 0; Row < 20; ++Row)
    for (int32_t Col = 0; Col < 20; ++Col) {
      if (Level1[Row][Col] != ' ') continue;
      SCOPED_TRACE(testing::Message() << "floor " << Col << "," << Row);
      // The column check comes first, so the text is not read past column 19, where a free cell
      // would use the plain floor at 384.
      const bool WallRight = Col + 1 < 20 && Level1[Row][Col + 1] != ' ';
      ASSERT_LT(At, Log.size());
      ExpectTile(Log[At++], Col * 24, Row * 24, WallRight ? 408 : 384, 0);
      ++Floors;
    }
  // With the 125 wall cells counted below this makes 400, the full 20 x 20 map.
  EXPECT_EQ(Floors, 275u);

  size_t Quads = 0;
  for (int32_t Row = 0; Row < 20; ++Row)
    for (int32_t Col = 0; Col < 20; ++Col) {
      if (Level1[Row][Col] == ' ') continue;
      SCOPED_TRACE(testing::Message() << "shadow " << Col << "," << Row);
      ASSERT_LT(At, Log.size());
      const TGfxCall& Call = Log[At++];
      ASSERT_EQ(Call.Name, "FillPolygon");
      EXPECT_EQ(Call.Args, (std::vector<int64_t>{ShadowColor, 4}));
      const float L = static_cast<float>(Col * 24), T = static_cast<float>(Row * 24);
      // The expected corners come from ShadowQuad too, so this proves which box and eye the pass
      // used, not the geometry itself.
      const auto Expected = Shadow(Game, 320, 240, L, T, L + 24, T + 24);
      ASSERT_GE(Call.Points.size(), 4u);
      for (size_t Index = 0; Index < 4; ++Index) {
        EXPECT_EQ(Call.Points[Index].X, Expected[Index].X);
        EXPECT_EQ(Call.Points[Index].Y, Expected[Index].Y);
      }
      ++Quads;
    }
  EXPECT_EQ(Quads, 125u);

  size_t Bases = 0;
  for (int32_t Row = 0; Row < 20; ++Row)
    for (int32_t Col = 0; Col < 20; ++Col) {
      if (Level1[Row][Col] == ' ') continue;
      SCOPED_TRACE(testing::Message() << "base " << Col << "," << Row);
      ASSERT_LT(At, Log.size());
      // Cell values start at 1 for walls: a cell of 7 takes its picture from x 144. The base comes
      // from the sheet's row at y 24, the top from y 0.
      ExpectTile(Log[At++], Col * 24, Row * 24, (TileMap->GetCell(Col, Row) - 1) * 24, 24);
      ++Bases;
    }
  EXPECT_EQ(Bases, 125u);

  ASSERT_LT(At, Log.size());
  EXPECT_EQ(Log[At].Name, "SetBlendMode");
  EXPECT_EQ(Log[At++].Args, std::vector<int64_t>{bmAlphaBlend});

  // Actors from 5 down to 0; a non-player shows at its visibility or not at all.
  for (size_t Index = Players.size(); Index-- > 0;) {
    SCOPED_TRACE(testing::Message() << "actor " << Index);
    const TPlayer& Player = *Players[Index];
    int32_t Intensity = 255;
    if (Index != 0) {
      int32_t Hits = 0;
      // An unseen actor must leave no call, so the cursor stays put. Hits is filled in by
      // IsVisible; 2 of 3 gives an intensity of 170.
      if (!Player.IsVisible(320, 240, Player.X, Player.Y, Hits)) continue;
      Intensity = Hits * 255 / 3;
    }
    ASSERT_LT(At, Log.size());
    const TGfxCall& Call = Log[At++];
    ASSERT_EQ(Call.Name, "DrawSpriteEx");
    EXPECT_EQ(Call.Info, &Texture);
    // The sprite is centred on X and ends 8 pixels below Y: an actor at (320, 240) is drawn at
    // (308, 224). Each direction owns two neighbouring frames, so direction 1, frame 1 reads from
    // x 72.
    EXPECT_EQ(Call.Args,
              (std::vector<int64_t>{Player.X - 12, Player.Y + 8 - 24,
                                    (Player.Direction * 2 + Player.Frame) * 24,
                                    (Player.Kind + 2) * 24, 24, 24, 255, Intensity, 0, 100}));
  }

  ASSERT_LT(At, Log.size());
  EXPECT_EQ(Log[At].Name, "SetBlendMode");
  EXPECT_EQ(Log[At++].Args, std::vector<int64_t>{bmOpaque});

  size_t Tops = 0;
  for (int32_t Row = 0; Row < 20; ++Row)
    for (int32_t Col = 0; Col < 20; ++Col) {
      if (Level1[Row][Col] == ' ') continue;
      SCOPED_TRACE(testing::Message() << "top " << Col << "," << Row);
      ASSERT_LT(At, Log.size());
      // Drawn one tile higher than its base and after the actors, so a top can cover an actor
      // standing behind the wall.
      ExpectTile(Log[At++], Col * 24, Row * 24 - 24, (TileMap->GetCell(Col, Row) - 1) * 24, 0);
      ++Tops;
    }
  EXPECT_EQ(Tops, 125u);

  // Rules out calls beyond the closing two and keeps both reads below within the log.
  ASSERT_EQ(Log.size(), At + 2);
  EXPECT_EQ(Log[At].Name, "EndScene");
  EXPECT_EQ(Log[At + 1].Name, "Present");
}

TEST_F(RenderPass, SpotChecksOfTileSources) {
  Render();
  const auto& Log = Calls();
  // Floor (1,1): wall to the right? Row 1 is "|               o  |": no. (15,1) has the "o" of
  // column 16 to its right; (18,1) has the right border.
  struct TCase { int32_t X, Y, SrcX, SrcY; };
  // Source positions are written out by hand here, so a wrong cell value cannot hide by appearing
  // on both sides of the comparison. Tile 7 gives (7 - 1) * 24 = 144.
  const TCase Cases[] = {
      {24, 24, 384, 0}, {360, 24, 408, 0}, {432, 24, 408, 0},
      // The corner (0,0) joins right and below: mask 6, tile 7; its top sits at y -24.
      {0, 0, 144, 24}, {0, -24, 144, 0},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.X << "," << Case.Y << " from " << Case.SrcX);
    bool Found = false;
    for (const TGfxCall& Call : Log)
      Found |= Call.Name == "DrawSpriteEx" && Call.Args[0] == Case.X && Call.Args[1] == Case.Y &&
               Call.Args[2] == Case.SrcX && Call.Args[3] == Case.SrcY;
    EXPECT_TRUE(Found);
  }
}

TEST_F(RenderPass, FreeCellInTheLastColumnUsesThePlainFloor) {
  // Outside the map IsWall is false, so the last column never takes the wall variant.
  TileMap = std::make_unique<TTileMap>(std::vector<std::string>{"o  ", " o ", "   "});
  Render();
  std::vector<std::array<int64_t, 3>> Floors;
  // Wall tops also read from source row 0; the column limit of 384 keeps them out of the list.
  for (const TGfxCall& Call : Calls())
    if (Call.Name == "DrawSpriteEx" && Call.Args[3] == 0 && Call.Args[2] >= 384)
      Floors.push_back({Call.Args[0], Call.Args[1], Call.Args[2]});
  // Seven free cells in drawing order. Only (0, 1) has a wall to its right and takes 408.
  const std::vector<std::array<int64_t, 3>> Expected{
      {24, 0, 384}, {48, 0, 384}, {0, 24, 408}, {48, 24, 384},
      {0, 48, 384}, {24, 48, 384}, {48, 48, 384}};
  EXPECT_EQ(Floors, Expected);
}

TEST_F(RenderPass, WithoutTileSheetEverySpriteHasNoTexture) {
  TileTexture = nullptr;
  // SetUp made the players while TileTexture was still set, so they are made again with it null.
  for (size_t Index = 0; Index < Starts.size(); ++Index)
    Players[Index] = CreatePlayer(Starts[Index].Kind, Starts[Index].X, Starts[Index].Y);
  Render();
  size_t Quads = 0;
  for (const TGfxCall& Call : Calls()) {
    if (Call.Name == "DrawSpriteEx") {
      EXPECT_EQ(Call.Info, nullptr);
    }
    Quads += Call.Name == "FillPolygon";
  }
  EXPECT_EQ(Quads, 125u);
}

// ---- Update ----

class WorldUpdate : public GameWorld {};

TEST_F(WorldUpdate, EyeLagsTheMainPlayerByOneUpdate) {
  SetKeyHeld(VK_RIGHT, true);
  Game.Update();
  // The eye takes the player's position before the 2-pixel step, so it shows 320 while the player
  // is already at 322.
  EXPECT_EQ(EyeX, 320);
  EXPECT_EQ(EyeY, 240);
  EXPECT_EQ(Players[0]->X, 322);
  Game.Update();
  EXPECT_EQ(EyeX, 322);
  EXPECT_EQ(Players[0]->X, 324);
  EXPECT_EQ(Game.TickCount, 2);
}

TEST_F(WorldUpdate, FrameTurnsOneOnThe21stUpdateForEveryActor) {
  for (int32_t Update = 1; Update <= 41; ++Update) {
    Game.Update();
    // The frame follows the count before it is increased: update 21 sees 20, and 20 / 20 is odd;
    // update 41 sees 40 and returns to 0.
    const int32_t Expected = (Update == 41) ? 0 : (Update >= 21 ? 1 : 0);
    for (size_t Index = 0; Index < Players.size(); ++Index) {
      SCOPED_TRACE(testing::Message() << "update " << Update << " actor " << Index);
      EXPECT_EQ(Players[Index]->Frame, Expected);
    }
  }
}

TEST_F(WorldUpdate, BlockedActorStillAnimates) {
  // Against the left border: every step left is refused.
  Players[0] = CreatePlayer(0, 32, 252);
  SetKeyHeld(VK_LEFT, true);
  // 25 updates go past the frame change at the 21st, so a refused step that also skipped the
  // animation would leave Frame at 0.
  for (int32_t Update = 1; Update <= 25; ++Update) Game.Update();
  EXPECT_EQ(Players[0]->X, 32);
  EXPECT_EQ(Players[0]->Y, 252);
  EXPECT_EQ(Players[0]->Direction, 1);
  EXPECT_EQ(Players[0]->Frame, 1);
}

TEST_F(WorldUpdate, TickCountWrapsWithoutBreakingTheAnimation) {
  constexpr int32_t Max = std::numeric_limits<int32_t>::max();
  // Starts 45 below the maximum, so the 200 updates cross the wrap and run through several
  // animation cycles after it.
  const int64_t First = int64_t{Max} - 45;
  Game.TickCount = static_cast<int32_t>(First);
  for (int64_t Step = 0; Step < 200; ++Step) {
    const int64_t Unbounded = First + Step;
    SCOPED_TRACE(Unbounded);
    Game.Update();
    EXPECT_EQ(Players[3]->Frame, (Unbounded / 20) % 2);
    ASSERT_GE(Game.TickCount, 0);
    // The wrap must keep the phase of the 40-tick cycle. The count after the maximum would be
    // 2147483648, whose remainder is 8, so restarting at 0 would make the animation jump.
    EXPECT_EQ(Game.TickCount % 40, (Unbounded + 1) % 40);
  }
}

}  // namespace

// The game controller: set-up, the per-tick update, the render pass and the shadow geometry.
#include "game/UGameMain.h"

#include <array>
#include <cassert>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "game/UGameOptions.h"
#include "game/USetupError.h"
#include "game/UTileSheetLookup.h"
#include "game/UWindowIcon.h"
#include "gfx/UD3DDevice.h"
#include "gfx/UTextureLoader.h"
#include "util/image/Bitmap.h"
#include "util/image/BmpReader.h"
#include "util/image/ImageError.h"
#include "world/UConfig.h"
#include "world/UPlayer.h"
#include "world/UTileMap.h"
#include "world/UTileSheet.h"
#include "world/UWorld.h"

namespace {

constexpr char BuiltInSheetName[] = "the built-in tile sheet";
constexpr uint32_t ClearColor = 0xff200080;
constexpr uint32_t ShadowColor = 0xff000000;
constexpr float ShadowExtrusion = 1500.0f;
constexpr int32_t FloorSrcX = SheetFloorColumn * TileSize;
constexpr int32_t FloorWallRightSrcX = SheetFloorWallRightColumn * TileSize;
constexpr int32_t WallBaseSrcY = SheetWallBaseRow * TileSize;
constexpr int32_t WallTopSrcY = SheetWallTopRow * TileSize;
constexpr int32_t TicksPerFrame = 20;
constexpr int32_t FrameCount = FigureFrames;
// TickCount's animation repeats every 40 updates. INT32_MAX is 7 past a multiple of 40, so
// wrapping it to 8 continues the sequence exactly where 2^31 would have.
constexpr int32_t AnimationPeriod = TicksPerFrame * FrameCount;
constexpr int32_t TickCountAfterWrap = std::numeric_limits<int32_t>::max() % AnimationPeriod + 1;

// A second Setup in one process (tests, a restart) must not leave the old device's texture
// or actors behind the new device.
void ReleaseWorld() {
  for (auto& Player : Players) Player.reset();
  TileMap.reset();
  if (GfxDevice) {
    if (TileTexture != nullptr) GfxDevice->FreeTexture(TileTexture);
    GfxDevice->Shutdown();
  }
  TileTexture = nullptr;
  GfxDevice.reset();
  EyeX = 0;
  EyeY = 0;
}

// The tile sheet decoded once: the first of Places that exists, else the built-in bytes;
// none when neither is there. Throws TImageError for a sheet that is there but bad.
std::optional<TBitmap> ReadTileSheet(std::span<const std::string> Places,
                                     std::span<const uint8_t> BuiltIn) {
  if (const std::optional<std::string> Found = FindTileSheet(Places)) return ReadImageFile(*Found);
  if (!BuiltIn.empty()) return DecodeBitmap(BuiltIn, BuiltInSheetName);
  return std::nullopt;
}

// Every tile of the render pass is a plain, unscaled, full-brightness 24-pixel sprite.
void DrawTile(int32_t X, int32_t Y, int32_t SrcX, int32_t SrcY) {
  GfxDevice->DrawSpriteEx(X, Y, TileTexture, SrcX, SrcY, TileSize, TileSize, 255, 255, 0, 100);
}

}  // namespace

void TGameMain::Setup(HWND Handle, int32_t Width, int32_t Height, int32_t BitsPerPixel,
                      bool Fullscreen) {
  ReleaseWorld();
  TickCount = 0;
  WindowIcon.clear();

  auto Device = std::make_unique<TD3DDevice>(Handle);
  if (!Device->Initialize(Width, Height, BitsPerPixel, Fullscreen)) {
    const std::string Reason = Device->LastError();
    Device->Shutdown();
    throw TSetupError("the graphics device could not be created: " +
                      (Reason.empty() ? std::string("no reason given") : Reason));
  }
  GfxDevice = std::move(Device);

  try {
    // One decode serves the icon and the texture; the icon is cut first, while the pixels
    // are the sheet's own (the texture keys them in place).
    if (std::optional<TBitmap> Sheet = ReadTileSheet(TileSheetPaths, BuiltInTileSheet)) {
      Sheet->ConvertTo32Bits();
      WindowIcon = CutWindowIcon(*Sheet);
      TileTexture = CreateKeyedTexture(*GfxDevice, *Sheet, SheetKeyColor);
    }
  } catch (const TImageError& Error) {
    // The sheet exists but is not a readable image: without a working start there is no
    // game, so nothing of this set-up stays running.
    GfxDevice->Shutdown();
    GfxDevice.reset();
    throw TSetupError(std::string("the tile sheet could not be loaded: ") + Error.what());
  }

  // The non-players' steps come from one generator that must start afresh, so that every
  // Setup starts the same game.
  ResetRandom();
  const TLevel& Chosen = BuiltInLevel(Level);
  static_assert(std::tuple_size_v<decltype(Chosen.Starts)> == std::tuple_size_v<decltype(Players)>,
                "a level starts every actor");
  for (size_t Index = 0; Index < Chosen.Starts.size(); ++Index) {
    const TActorStart& Start = Chosen.Starts[Index];
    Players[Index] = CreatePlayer(Start.Kind, Start.X, Start.Y);
  }
  TileMap = std::make_unique<TTileMap>(Chosen.Layout);
}

void TGameMain::Update() {
  // The eye is taken before anyone moves: this tick's frame is lit from where the main
  // player stood before its step.
  EyeX = Players[0]->X;
  EyeY = Players[0]->Y;
  const int32_t Frame = (TickCount / TicksPerFrame) % FrameCount;
  for (auto& Player : Players) {
    Player->Think();
    Player->Frame = Frame;
  }
  TickCount = TickCount == std::numeric_limits<int32_t>::max() ? TickCountAfterWrap
                                                               : TickCount + 1;
}

void TGameMain::Render() {
  TGfxDevice& Device = *GfxDevice;
  const TTileMap& Map = *TileMap;
  const int32_t Columns = Map.Width();
  const int32_t Rows = Map.Height();
  std::array<TFloatPoint, 4> Quad{};

  Device.Clear(ClearColor);
  Device.BeginScene();

  for (int32_t Row = 0; Row < Rows; ++Row)
    for (int32_t Col = 0; Col < Columns; ++Col)
      if (Map.IsFree(Col, Row))
        DrawTile(Col * TileSize, Row * TileSize,
                 Map.IsWall(Col + 1, Row) ? FloorWallRightSrcX : FloorSrcX, 0);

  // Shadows go down before the walls and actors, so they darken only floor and background.
  for (int32_t Row = 0; Row < Rows; ++Row)
    for (int32_t Col = 0; Col < Columns; ++Col)
      if (!Map.IsFree(Col, Row)) {
        const float Left = static_cast<float>(Col * TileSize);
        const float Top = static_cast<float>(Row * TileSize);
        ShadowQuad(EyeX, EyeY, Left, Top, Left + TileSize, Top + TileSize, Quad);
        Device.FillPolygon(ShadowColor, Quad, static_cast<int32_t>(Quad.size()));
      }

  for (int32_t Row = 0; Row < Rows; ++Row)
    for (int32_t Col = 0; Col < Columns; ++Col)
      if (!Map.IsFree(Col, Row))
        DrawTile(Col * TileSize, Row * TileSize, WallColumn(Map.GetCell(Col, Row)) * TileSize,
                 WallBaseSrcY);

  Device.SetBlendMode(bmAlphaBlend);
  // Index 0, the main player, last: it stands over the others.
  for (size_t Index = Players.size(); Index-- > 0;) Players[Index]->Draw(255);
  Device.SetBlendMode(bmOpaque);

  // Wall tops one cell higher cover whatever stands just north of a wall.
  for (int32_t Row = 0; Row < Rows; ++Row)
    for (int32_t Col = 0; Col < Columns; ++Col)
      if (!Map.IsFree(Col, Row))
        DrawTile(Col * TileSize, Row * TileSize - TileSize,
                 WallColumn(Map.GetCell(Col, Row)) * TileSize, WallTopSrcY);

  Device.EndScene();
  Device.Present();
}

void TGameMain::Tick() {
  Update();
  Render();
}

void TGameMain::Finish() {
  if (GfxDevice) GfxDevice->Shutdown();
}

void TGameMain::ShadowQuad(int32_t EyeX, int32_t EyeY, float Left, float Top, float Right,
                           float Bottom, std::span<TFloatPoint> Points) {
  assert(Points.size() >= 4);
  const float EX = static_cast<float>(EyeX);
  const float EY = static_cast<float>(EyeY);
  // A coordinate equal to a bound counts as within the box's span.
  const int32_t H = EX > Right ? 0 : (EX >= Left ? 1 : 2);
  const int32_t V = EY > Bottom ? 0 : (EY >= Top ? 3 : 6);

  TFloatPoint P0{}, P3{};
  switch (H + V) {
    case 0: P0 = {Left, Bottom}; P3 = {Right, Top}; break;
    case 1: P0 = {Left, Bottom}; P3 = {Right, Bottom}; break;
    case 2: P0 = {Left, Top}; P3 = {Right, Bottom}; break;
    case 3: P0 = {Right, Top}; P3 = {Right, Bottom}; break;
    case 5: P0 = {Left, Top}; P3 = {Left, Bottom}; break;
    case 6: P0 = {Left, Top}; P3 = {Right, Bottom}; break;
    case 7: P0 = {Left, Top}; P3 = {Right, Top}; break;
    case 8: P0 = {Left, Bottom}; P3 = {Right, Top}; break;
    default:
      // The eye inside the box or on its border (never in play: the main player cannot
      // overlap a wall). There is no outline to extrude; a quad collapsed onto one corner
      // has no area and draws nothing.
      for (size_t Index = 0; Index < 4; ++Index) Points[Index] = {Left, Top};
      return;
  }
  // Stored as float on purpose: for maps up to 11,000 pixels every value here is a whole
  // number that float holds exactly.
  const TFloatPoint P1{EX + (P0.X - EX) * ShadowExtrusion, EY + (P0.Y - EY) * ShadowExtrusion};
  const TFloatPoint P2{EX + (P3.X - EX) * ShadowExtrusion, EY + (P3.Y - EY) * ShadowExtrusion};
  Points[0] = P0;
  Points[1] = P1;
  Points[2] = P2;
  Points[3] = P3;
}

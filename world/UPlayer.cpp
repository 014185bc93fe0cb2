// The six figures of the maze: movement with collision, keyboard and random steering, drawing,
// and the grid line of sight that decides how visible a figure is.
#include "world/UPlayer.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "gfx/UGfxDevice.h"
#include "platform/Win32Api.h"
#include "world/URandom.h"
#include "world/UTileMap.h"
#include "world/UTileSheet.h"
#include "world/UWorld.h"

namespace {

constexpr int32_t KindMain = 0;
constexpr int32_t KindNonPlayer = 1;
constexpr int32_t FullAlpha = 255;
constexpr int32_t FullIntensity = 255;
constexpr int32_t RayCount = 3;
constexpr int32_t NoRotation = 0;
constexpr int32_t FullScale = 100;
constexpr double QuarterTurn = 1.5707963267948966;
// Any fixed value: the game only needs the same wandering in every run.
constexpr uint64_t RandomSeed = 0x2545F4914F6CDD1Du;

TRandom& NonPlayerRandom() {
  static TRandom Random(RandomSeed);
  return Random;
}

// Positions and steps are 32-bit, but their sums are formed in 64 bits so that no input
// overflows; a result that must go back into 32 bits wraps as C++20 defines.
int32_t Wrap32(int64_t Value) { return static_cast<int32_t>(Value); }

// Cells whose number does not fit 32 bits lie outside every map.
bool IsFreeCell(int64_t Col, int64_t Row) {
  constexpr int64_t Min = std::numeric_limits<int32_t>::min();
  constexpr int64_t Max = std::numeric_limits<int32_t>::max();
  if (!TileMap || Col < Min || Col > Max || Row < Min || Row > Max) return false;
  return TileMap->IsFree(static_cast<int32_t>(Col), static_cast<int32_t>(Row));
}

// Division truncates toward zero, as the cell rule demands: -23..23 all fall in cell 0.
bool CanStandAtWide(int64_t X, int64_t Y, int64_t HalfWidth, int64_t HalfHeight) {
  const int64_t Left = (X - HalfWidth) / TileSize;
  const int64_t Right = (X + HalfWidth) / TileSize;
  const int64_t Top = (Y - HalfHeight) / TileSize;
  const int64_t Bottom = (Y + HalfHeight) / TileSize;
  return IsFreeCell(Left, Top) && IsFreeCell(Right, Top) && IsFreeCell(Right, Bottom) &&
         IsFreeCell(Left, Bottom);
}

bool IsKeyHeld(int VirtualKey) {
  const uint16_t State = static_cast<uint16_t>(GetAsyncKeyState(VirtualKey));
  return (State >> 8) != 0;
}

// The side point's offset on one axis: halves round to even, as everywhere in the system.
int64_t RoundOffset(double Value, int32_t HalfExtent) {
  const double Offset = std::nearbyint(Value * HalfExtent);
  constexpr double Limit = std::numeric_limits<int32_t>::max();
  // Half extents are small; this only keeps absurd ones from an out-of-range conversion.
  if (!(Offset >= -Limit && Offset <= Limit)) return 0;
  return static_cast<int64_t>(Offset);
}

}  // namespace

TPlayer::~TPlayer() = default;

void TPlayer::Move(int32_t DX, int32_t DY) {
  // Horizontal decides over vertical; the facing turns even when the step is then refused.
  if (DY < 0) Direction = FaceUp;
  if (DY > 0) Direction = FaceDown;
  if (DX < 0) Direction = FaceLeft;
  if (DX > 0) Direction = FaceRight;
  if (DX == 0 && DY == 0) return;

  int64_t StepX = DX;
  int64_t StepY = DY;
  if (!CanStandAtWide(X + StepX, Y + StepY, HalfWidth, HalfHeight)) {
    if (StepX == 0 || StepY == 0) {
      return;
    } else if (CanStandAtWide(X + StepX, Y, HalfWidth, HalfHeight)) {
      StepY = 0;
    } else if (CanStandAtWide(X, Y + StepY, HalfWidth, HalfHeight)) {
      StepX = 0;
    } else {
      return;
    }
  }

  const int64_t NewX = X + StepX;
  const int64_t NewY = Y + StepY;
  for (const std::unique_ptr<TPlayer>& Other : Players) {
    if (!Other || Other.get() == this) continue;
    const int64_t ReachX = int64_t{Other->HalfWidth} + HalfWidth;
    const int64_t ReachY = int64_t{Other->HalfHeight} + HalfHeight;
    // No sliding along another actor: an overlapping step is refused whole.
    if (std::abs(NewX - Other->X) < ReachX && std::abs(NewY - Other->Y) < ReachY) return;
  }
  X = Wrap32(NewX);
  Y = Wrap32(NewY);
}

void TPlayer::Draw(int32_t Intensity) {
  if (!GfxDevice) return;
  const int64_t Column = FigureColumn(Direction, Frame);
  // The sprite's top-left corner: centred on X, its bottom on the collision box's bottom.
  GfxDevice->DrawSpriteEx(Wrap32(int64_t{X} - TileSize / 2),
                          Wrap32(int64_t{Y} + HalfHeight - TileSize), Texture,
                          Wrap32(Column * TileSize),
                          Wrap32((int64_t{Kind} + SheetFigureRowOfKind0) * TileSize), TileSize,
                          TileSize, FullAlpha, Intensity, NoRotation, FullScale);
}

void TPlayer::Think() {}

bool TPlayer::CanStandAt(int32_t X, int32_t Y) const {
  return CanStandAtWide(X, Y, HalfWidth, HalfHeight);
}

bool TPlayer::IsVisible(int32_t EyeX, int32_t EyeY, int32_t X, int32_t Y, int32_t& Hits) const {
  const TSidePoints Side = GetSidePoints(EyeX, EyeY, X, Y, HalfWidth, HalfHeight);
  // All three rays are always cast.
  Hits = 0;
  if (IsLineClear(EyeX, EyeY, X, Y)) ++Hits;
  if (IsLineClear(EyeX, EyeY, Side.FirstX, Side.FirstY)) ++Hits;
  if (IsLineClear(EyeX, EyeY, Side.SecondX, Side.SecondY)) ++Hits;
  return Hits > 0;
}

void TMainPlayer::Think() {
  // Later keys overwrite earlier ones: Down beats Up, Right beats Left.
  const int32_t Forward = Speed;
  const int32_t Backward = Wrap32(0 - int64_t{Speed});
  int32_t DX = 0;
  int32_t DY = 0;
  if (IsKeyHeld(VK_UP)) DY = Backward;
  if (IsKeyHeld(VK_DOWN)) DY = Forward;
  if (IsKeyHeld(VK_LEFT)) DX = Backward;
  if (IsKeyHeld(VK_RIGHT)) DX = Forward;
  if (DX != 0 || DY != 0) Move(DX, DY);
}

void TNonPlayer::Draw(int32_t) {
  int32_t Hits = 0;
  if (!IsVisible(EyeX, EyeY, X, Y, Hits)) return;
  TPlayer::Draw(Hits * FullIntensity / RayCount);
}

void TNonPlayer::Think() {
  // The vertical step is drawn first.
  const int32_t DY = static_cast<int32_t>(NonPlayerRandom().NextBelow(3)) - 1;
  const int32_t DX = static_cast<int32_t>(NonPlayerRandom().NextBelow(3)) - 1;
  Move(DX, DY);
}

std::unique_ptr<TPlayer> CreatePlayer(int32_t Kind, int32_t X, int32_t Y) {
  std::unique_ptr<TPlayer> Player;
  if (Kind == KindMain) {
    Player = std::make_unique<TMainPlayer>();
  } else if (Kind == KindNonPlayer) {
    Player = std::make_unique<TNonPlayer>();
  } else {
    return nullptr;
  }
  Player->Texture = TileTexture;
  Player->X = X;
  Player->Y = Y;
  Player->Kind = Kind;
  return Player;
}

TSidePoints GetSidePoints(int32_t EyeX, int32_t EyeY, int32_t X, int32_t Y, int32_t HalfWidth,
                          int32_t HalfHeight) {
  // The direction from the figure toward the eye; the library's radian functions, not the
  // whole-degree table. Double gives the same rounded offsets as long double (on wasm32 a
  // software quad) over every eye and figure of the maze; the world tests go through them all.
  const double A = std::atan2(static_cast<double>(int64_t{EyeY} - Y),
                              static_cast<double>(int64_t{EyeX} - X));
  const double First = A - QuarterTurn;
  const double Second = A + QuarterTurn;
  return TSidePoints{Wrap32(X + RoundOffset(std::cos(First), HalfWidth)),
                     Wrap32(Y + RoundOffset(std::sin(First), HalfHeight)),
                     Wrap32(X + RoundOffset(std::cos(Second), HalfWidth)),
                     Wrap32(Y + RoundOffset(std::sin(Second), HalfHeight))};
}

void ResetRandom() { NonPlayerRandom().Reset(); }

bool IsLineClear(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  // 64-bit throughout: the differences of two 32-bit coordinates need 33 bits.
  int64_t XA = X1, YA = Y1, XB = X2, YB = Y2;
  if (XA > XB) {
    std::swap(XA, XB);
    std::swap(YA, YB);
  }
  const int64_t DX = XB - XA;
  const int64_t DY = YB - YA;
  const int64_t SY = DY < 0 ? -1 : 1;
  const int64_t ADY = DY < 0 ? -DY : DY;

  // The walk's own first cell is never tested; every other cell is tested once, on entry.
  int64_t CellX = XA / TileSize;
  int64_t CellY = YA / TileSize;
  int64_t X = XA;
  int64_t Y = YA;
  // The walk stays short: it leaves its cell at least every 24 major steps and stops at the
  // first cell outside the map.
  auto EnterCell = [&]() {
    const int64_t NextX = X / TileSize;
    const int64_t NextY = Y / TileSize;
    if (NextX == CellX && NextY == CellY) return true;
    if (!IsFreeCell(NextX, NextY)) return false;
    CellX = NextX;
    CellY = NextY;
    return true;
  };

  if (DX >= ADY) {
    // X-major. E == 0 steps straight: the minor coordinate moves only when E > 0.
    int64_t E = 2 * ADY - DX;
    const int64_t StepStraight = 2 * ADY;
    const int64_t StepDiagonal = 2 * (ADY - DX);
    while (X < XB) {
      ++X;
      if (E <= 0) {
        E += StepStraight;
      } else {
        E += StepDiagonal;
        Y += SY;
      }
      if (!EnterCell()) return false;
    }
  } else {
    int64_t E = 2 * DX - ADY;
    const int64_t StepStraight = 2 * DX;
    const int64_t StepDiagonal = 2 * (DX - ADY);
    while (Y * SY < YB * SY) {
      Y += SY;
      if (E <= 0) {
        E += StepStraight;
      } else {
        E += StepDiagonal;
        ++X;
      }
      if (!EnterCell()) return false;
    }
  }
  return true;
}

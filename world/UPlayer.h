// The six figures of the maze: movement with collision, keyboard and random steering, drawing,
// and the grid line of sight that decides how visible a figure is.
#pragma once

#include <cstdint>
#include <memory>

struct TTextureInfo;

// The factory sets every field; only Move changes X, Y and Direction, and the game controller
// writes Frame in every update. Move, Draw and Think read the world globals, which set-up fills
// before the first update.
class TPlayer {
public:
  virtual ~TPlayer();

  // Turns to face the step (horizontal over vertical), then makes as much of it as walls allow
  // (a blocked diagonal slides along one axis) unless another actor's box is in the way.
  virtual void Move(int32_t DX, int32_t DY);
  // The 24 x 24 sprite of this kind, facing and frame, centred on X, bottom on the box's bottom.
  virtual void Draw(int32_t Intensity);
  virtual void Think();

  // True when the collision box centred at (X, Y) lies wholly on free cells of TileMap.
  bool CanStandAt(int32_t X, int32_t Y) const;
  // Casts three rays from the eye to (X, Y) and to the two points beside it at right angles to
  // the line of sight; Hits gets the number of clear rays. True when Hits > 0.
  bool IsVisible(int32_t EyeX, int32_t EyeY, int32_t X, int32_t Y, int32_t& Hits) const;

  TTextureInfo* Texture = nullptr;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Kind = 0;       // 0 main player, 1 non-player: picks the sprite row
  int32_t Direction = 0;  // 0 down, 1 left, 2 right, 3 up
  int32_t Frame = 0;      // walking animation, 0 or 1
  int32_t HalfWidth = 8;
  int32_t HalfHeight = 8;
  int32_t Speed = 2;      // pixels per keyboard step
};

// Steered by the arrow keys, read afresh in every update.
class TMainPlayer : public TPlayer {
public:
  void Think() override;
};

// Wanders by random steps and is drawn only as brightly as the eye can see it.
class TNonPlayer : public TPlayer {
public:
  void Draw(int32_t Intensity) override;
  void Think() override;
};

// Kind 0 makes a main player, 1 a non-player, both at (X, Y) with TileTexture; null otherwise.
std::unique_ptr<TPlayer> CreatePlayer(int32_t Kind, int32_t X, int32_t Y);

// Restarts the non-players' step generator from its fixed seed, so a new game repeats the last.
void ResetRandom();

// The two points beside (X, Y) at right angles to the line of sight from the eye, on the
// ellipse of the given half extents: the targets of IsVisible's side rays.
struct TSidePoints {
  int32_t FirstX, FirstY;    // at the angle toward the eye minus a quarter turn
  int32_t SecondX, SecondY;  // plus a quarter turn
};
TSidePoints GetSidePoints(int32_t EyeX, int32_t EyeY, int32_t X, int32_t Y, int32_t HalfWidth,
                          int32_t HalfHeight);

// Bresenham walk from the endpoint with the smaller X (the first one when both X are equal):
// true when every cell it enters after its first is free in TileMap.
bool IsLineClear(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);

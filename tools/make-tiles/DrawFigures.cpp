#include "tools/make-tiles/DrawFigures.h"

#include <utility>

#include "tools/make-tiles/TileCanvas.h"
#include "world/UTileSheet.h"

namespace {

constexpr int32_t Cell = TileSize;
constexpr TRgb Outline{24, 14, 18};

// Skin, hair, tunic and boots in bright warm colours, so the player reads well in the dark.
constexpr TRgb Skin{255, 206, 160};
constexpr TRgb Hair{255, 186, 36};
constexpr TRgb HairDark{212, 130, 20};
constexpr TRgb Tunic{232, 54, 38};
constexpr TRgb TunicDark{168, 30, 26};
constexpr TRgb Belt{96, 52, 24};
constexpr TRgb Legs{70, 64, 150};
constexpr TRgb Boots{112, 62, 30};
constexpr TRgb Eye{30, 20, 40};

// The wanderer: a bright green blob with large eyes, a different shape and colour.
constexpr TRgb Slime{80, 230, 128};
constexpr TRgb SlimeLight{190, 255, 206};
constexpr TRgb SlimeDark{36, 150, 84};
constexpr TRgb EyeWhite{250, 250, 250};
constexpr TRgb Pupil{20, 24, 70};

bool IsKey(TRgb C) { return C.R == KeyColor.R && C.G == KeyColor.G && C.B == KeyColor.B; }

// Draws a figure on a private cell, mirrors it if asked, rings it with a dark outline so
// that it stands out from any floor, then copies it into the sheet.
template <class TDraw>
void DrawFigure(TTileCanvas& Sheet, int32_t Left, int32_t Top, bool Mirror, TDraw Draw) {
  TTileCanvas Cellv(Cell, Cell, KeyColor);
  Draw(Cellv);
  TTileCanvas Done(Cell, Cell, KeyColor);
  for (int32_t Y = 0; Y < Cell; ++Y)
    for (int32_t X = 0; X < Cell; ++X) {
      TRgb P = Cellv.Get(X, Y);
      if (IsKey(P)) {
        bool Edge = false;
        for (auto [DX, DY] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int32_t NX = X + DX, NY = Y + DY;
          if (NX >= 0 && NY >= 0 && NX < Cell && NY < Cell && !IsKey(Cellv.Get(NX, NY)))
            Edge = true;
        }
        if (Edge) P = Outline;
      }
      Done.Put(X, Y, P);
    }
  for (int32_t Y = 0; Y < Cell; ++Y)
    for (int32_t X = 0; X < Cell; ++X)
      Sheet.Put(Left + (Mirror ? Cell - 1 - X : X), Top + Y, Done.Get(X, Y));
}

// Facing down or up: legs step by lifting one foot a pixel per frame, arms swing opposite.
void DrawPlayerFrontBack(TTileCanvas& C, bool Back, int32_t Frame) {
  const int32_t LeftLift = Frame == 0 ? 0 : 1;
  const int32_t RightLift = 1 - LeftLift;
  // Legs and boots; the feet end on row 22, leaving row 23 for the outline.
  C.FillRect(8, 17, 3, 5 - LeftLift, Legs);
  C.FillRect(13, 17, 3, 5 - RightLift, Legs);
  C.FillRect(8, 20 - LeftLift, 3, 3, Boots);
  C.FillRect(13, 20 - RightLift, 3, 3, Boots);
  // Arms: sleeve, then the hand; the swinging arm hangs one pixel lower.
  C.FillRect(5, 11, 2, 4 + RightLift, Tunic);
  C.FillRect(17, 11, 2, 4 + LeftLift, Tunic);
  C.FillRect(5, 15 + RightLift, 2, 2, Skin);
  C.FillRect(17, 15 + LeftLift, 2, 2, Skin);
  // Tunic with a belt and a darker hem.
  C.FillRect(7, 10, 10, 8, Tunic);
  C.FillRect(7, 17, 10, 1, TunicDark);
  C.FillRect(7, 15, 10, 1, Belt);
  C.Put(7, 10, KeyColor);
  C.Put(16, 10, KeyColor);
  if (!Back) C.FillRect(11, 15, 2, 1, Hair);  // buckle
  // Head.
  C.FillEllipse(12, 5.5, 5.2, 5.0, Back ? Hair : Skin);
  if (Back) {
    C.FillEllipse(12, 4.0, 4.5, 3.5, Shade(Hair, 1.05));
    C.FillRect(8, 8, 8, 2, HairDark);
  } else {
    // Fringe over the forehead and hair down the sides.
    C.FillEllipse(12, 3.2, 5.3, 3.0, Hair);
    C.FillRect(7, 3, 2, 4, Hair);
    C.FillRect(15, 3, 2, 4, Hair);
    C.FillRect(9, 6, 2, 2, Eye);
    C.FillRect(13, 6, 2, 2, Eye);
    C.FillRect(11, 9, 2, 1, Shade(Skin, 0.8));
  }
}

// Facing left (the right-facing frames mirror these): a stride, then legs together.
void DrawPlayerSide(TTileCanvas& C, int32_t Frame) {
  if (Frame == 0) {
    C.FillRect(7, 17, 3, 4, Legs);
    C.FillRect(13, 17, 3, 4, Legs);
    C.FillRect(6, 20, 4, 3, Boots);
    C.FillRect(13, 20, 4, 3, Boots);
  } else {
    C.FillRect(10, 17, 4, 4, Legs);
    C.FillRect(9, 20, 5, 3, Boots);
  }
  C.FillRect(8, 10, 8, 8, Tunic);
  C.FillRect(8, 17, 8, 1, TunicDark);
  C.FillRect(8, 15, 8, 1, Belt);
  C.Put(8, 10, KeyColor);
  C.Put(15, 10, KeyColor);
  // The near arm swings forward with the stride.
  const int32_t ArmX = Frame == 0 ? 9 : 11;
  C.FillRect(ArmX, 11, 3, 4, TunicDark);
  C.FillRect(ArmX - (Frame == 0 ? 1 : 0), 15, 3, 2, Skin);
  // Head in profile: face to the left, hair behind.
  C.FillEllipse(11.5, 5.5, 5.0, 5.0, Skin);
  C.FillEllipse(13.0, 4.0, 4.5, 3.8, Hair);
  C.FillRect(13, 4, 4, 5, Hair);
  C.FillRect(14, 8, 3, 1, HairDark);
  C.FillRect(7, 5, 2, 2, Eye);
  C.Put(6, 8, Shade(Skin, 0.85));  // nose tip
}

// A dome with a wavy hem: the hem's waves shift each frame, and the body bobs.
void DrawWanderer(TTileCanvas& C, int32_t Direction, int32_t Frame) {
  const double Bob = Frame == 0 ? 0.0 : 1.0;
  C.FillEllipse(12, 11.5 + Bob, 8.6, 8.5, Slime);
  C.FillRect(4, 12, 16, 9, Slime);
  for (int32_t X = 4; X < 20; ++X) {
    const bool Wave = ((X + Frame * 2) / 2) % 2 == 0;
    C.FillRect(X, 21, 1, Wave ? 2 : 1, Slime);
  }
  // Shading: darker towards the bottom, a highlight at the top left.
  for (int32_t Y = 16; Y < 23; ++Y)
    for (int32_t X = 0; X < Cell; ++X)
      if (C.Get(X, Y).G == Slime.G) C.Put(X, Y, Mix(Slime, SlimeDark, (Y - 15) / 8.0));
  C.FillEllipse(8.5, 7.5 + Bob, 2.2, 1.6, SlimeLight);

  if (Direction == FaceUp) return;  // from behind: no face
  // Eyes look the way the wanderer moves; a side view shifts them towards that side.
  const double Shift = Direction == FaceLeft ? -2.5 : Direction == FaceRight ? 2.5 : 0.0;
  const double EyeY = 11.5 + Bob;
  for (double EX : {8.5 + Shift, 15.5 + Shift}) {
    C.FillEllipse(EX, EyeY, 2.3, 2.8, EyeWhite);
    const int32_t PX = static_cast<int32_t>(EX - 0.5) +
                       (Direction == FaceLeft ? -1 : Direction == FaceRight ? 1 : 0);
    C.FillRect(PX, static_cast<int32_t>(EyeY) + (Direction == FaceDown ? 0 : -1), 2, 2, Pupil);
  }
  // A small mouth under the eyes, facing down only.
  if (Direction == FaceDown) C.FillRect(11, static_cast<int32_t>(16 + Bob), 3, 1, SlimeDark);
}

}  // namespace

void DrawPlayerFrame(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Direction,
                     int32_t Frame) {
  DrawFigure(Canvas, Left, Top, Direction == FaceRight, [&](TTileCanvas& C) {
    if (Direction == FaceDown || Direction == FaceUp)
      DrawPlayerFrontBack(C, Direction == FaceUp, Frame);
    else
      DrawPlayerSide(C, Frame);
  });
}

void DrawWandererFrame(TTileCanvas& Canvas, int32_t Left, int32_t Top, int32_t Direction,
                       int32_t Frame) {
  DrawFigure(Canvas, Left, Top, false,
             [&](TTileCanvas& C) { DrawWanderer(C, Direction, Frame); });
}

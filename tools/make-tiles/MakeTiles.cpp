// make-tiles: draws the game's tile sheet and writes it as a 24-bit bitmap, with an optional
// PNG preview enlarged four times; or draws the game's icon from the player's figure, as a
// PNG of one size or as the Windows program's icon file.
// Usage: make-tiles OUT.bmp [PREVIEW.png] | make-tiles --icon SIZE OUT.png | make-tiles --ico OUT.ico
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/make-tiles/DrawFigures.h"
#include "tools/make-tiles/DrawIcon.h"
#include "tools/make-tiles/DrawTerrain.h"
#include "tools/make-tiles/TileCanvas.h"
#include "util/image/BmpWriter.h"
#include "util/image/IconWriter.h"
#include "util/image/PngWriter.h"
#include "world/UTileSheet.h"

namespace {

constexpr int32_t Cell = TileSize;
constexpr int32_t PreviewScale = 4;
constexpr TRgb Unused{0, 0, 0};

TTileCanvas DrawSheet() {
  TTileCanvas Sheet(SheetWidth, SheetHeight, Unused);
  // The wall with mask M is the one whose map cell holds M + 1 (WallColumn).
  for (int32_t Mask = 0; Mask < WallMaskCount; ++Mask) {
    DrawWallUpper(Sheet, Mask * Cell, SheetWallTopRow * Cell, Mask);
    DrawWallLower(Sheet, Mask * Cell, SheetWallBaseRow * Cell, Mask);
  }
  DrawFloor(Sheet, SheetFloorColumn * Cell, SheetWallTopRow * Cell, false);
  DrawFloor(Sheet, SheetFloorWallRightColumn * Cell, SheetWallTopRow * Cell, true);
  for (const int32_t Direction : {FaceDown, FaceLeft, FaceRight, FaceUp})
    for (int32_t Frame = 0; Frame < FigureFrames; ++Frame) {
      const int32_t X = static_cast<int32_t>(FigureColumn(Direction, Frame)) * Cell;
      DrawPlayerFrame(Sheet, X, SheetFigureRowOfKind0 * Cell, Direction, Frame);
      DrawWandererFrame(Sheet, X, (SheetFigureRowOfKind0 + 1) * Cell, Direction, Frame);
    }
  return Sheet;
}

std::vector<uint32_t> Enlarge(const TTileCanvas& Sheet, int32_t Scale) {
  const size_t W = static_cast<size_t>(Sheet.Width() * Scale);
  std::vector<uint32_t> Out(W * static_cast<size_t>(Sheet.Height() * Scale));
  for (size_t Y = 0; Y < Out.size() / W; ++Y)
    for (size_t X = 0; X < W; ++X)
      Out[Y * W + X] = Sheet.Pixels()[(Y / Scale) * static_cast<size_t>(Sheet.Width()) + X / Scale];
  return Out;
}

constexpr int32_t MinIconSize = 16;
// The sizes Windows shows a program's icon at: lists, the title bar, Explorer's views.
constexpr int32_t WindowsIconSizes[] = {16, 32, 48, 256};
constexpr int32_t MaxIconSize = 1024;

// SIZE of --icon: a whole number of pixels from 16 to 1024; 0 when it is not.
int32_t ParseIconSize(const std::string& Text) {
  if (Text.empty() || Text.size() > 4 || Text.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  const int32_t Size = std::stoi(Text);
  return Size >= MinIconSize && Size <= MaxIconSize ? Size : 0;
}

}  // namespace

int main(int Argc, char** Argv) {
  const bool IconMode = Argc == 4 && std::string(Argv[1]) == "--icon";
  const bool IcoMode = Argc == 3 && std::string(Argv[1]) == "--ico";
  if (!IconMode && !IcoMode && (Argc < 2 || Argc > 3 || Argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: make-tiles OUT.bmp [PREVIEW.png] | make-tiles --icon SIZE OUT.png"
                         " | make-tiles --ico OUT.ico\n");
    return 2;
  }
  if (IcoMode) {
    std::vector<TIconImage> Images;
    for (const int32_t Size : WindowsIconSizes) Images.push_back({Size, DrawPlayerIcon(Size)});
    try {
      WriteIconFile(Argv[2], Images);
    } catch (const std::exception& E) {
      std::fprintf(stderr, "make-tiles: %s\n", E.what());
      return 1;
    }
    return 0;
  }
  if (IconMode) {
    const int32_t Size = ParseIconSize(Argv[2]);
    if (Size == 0) {
      std::fprintf(stderr, "make-tiles: --icon wants a size from 16 to 1024, not '%s'\n", Argv[2]);
      return 2;
    }
    try {
      WritePngFile(Argv[3], DrawPlayerIcon(Size), Size, Size);
    } catch (const std::exception& E) {
      std::fprintf(stderr, "make-tiles: %s\n", E.what());
      return 1;
    }
    return 0;
  }
  try {
    const TTileCanvas Sheet = DrawSheet();
    WriteBitmapFile(Argv[1], Sheet.Pixels(), Sheet.Width(), Sheet.Height(), 24);
    if (Argc == 3)
      WritePngFile(Argv[2], Enlarge(Sheet, PreviewScale), Sheet.Width() * PreviewScale,
                   Sheet.Height() * PreviewScale);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "make-tiles: %s\n", E.what());
    return 1;
  }
  return 0;
}

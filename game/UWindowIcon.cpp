// The window's icon, from the tile sheet.
#include "game/UWindowIcon.h"

#include "util/image/Bitmap.h"
#include "world/UTileSheet.h"

namespace {
// Copies one figure cell out of the decoded sheet, enlarged by repeating pixels, with the key
// colour made transparent. An unsuitable sheet gives an empty vector, not an error.
constexpr int32_t Cell = TileSize;
constexpr int32_t FigureLeft =
    static_cast<int32_t>(FigureColumn(IconFigureDirection, IconFigureFrame)) * Cell;
constexpr int32_t FigureTop = IconFigureRow * Cell;
constexpr int32_t Scale = WindowIconSize / Cell;
static_assert(Scale * Cell == WindowIconSize, "the icon is the figure enlarged whole");
constexpr uint32_t KeyColor = SheetKeyColor;
}  // namespace

std::vector<uint32_t> CutWindowIcon(const TBitmap& Sheet) {
  if (Sheet.BitCount() != 32) return {};
  // Keeps every row and column read below inside the sheet.
  if (Sheet.Width() < FigureLeft + Cell || Sheet.Height() < FigureTop + Cell) return {};
  std::vector<uint32_t> Icon(static_cast<size_t>(WindowIconSize) * WindowIconSize);
  for (int32_t Y = 0; Y < WindowIconSize; ++Y) {
    // Integer division repeats each source row, and below each column, Scale times: with 24-pixel
    // cells Scale is 2, so Y 0 and 1 both read row FigureTop.
    const uint8_t* Row = Sheet.ScanLine(FigureTop + Y / Scale);
    for (int32_t X = 0; X < WindowIconSize; ++X) {
      // Bytes blue, green, red, alpha after ConvertTo32Bits.
      const uint8_t* Bytes = Row + static_cast<size_t>(FigureLeft + X / Scale) * 4;
      const uint32_t Rgb = uint32_t{Bytes[2]} << 16 | uint32_t{Bytes[1]} << 8 | Bytes[0];
      Icon[static_cast<size_t>(Y) * WindowIconSize + static_cast<size_t>(X)] =
          Rgb == KeyColor ? 0u : (Rgb | 0xFF000000u);
    }
  }
  return Icon;
}

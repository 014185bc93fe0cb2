// The world's grid of free and wall cells, built from rows of text.
#include "world/UTileMap.h"

#include <cstddef>
#include <limits>

namespace {

constexpr char FreeChar = ' ';

int32_t ClampedCount(size_t Count) {
  constexpr size_t Max = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(Count < Max ? Count : Max);
}

}  // namespace

TTileMap::TTileMap(const std::vector<std::string>& Rows) { LoadLayout(Rows); }

void TTileMap::LoadLayout(const std::vector<std::string>& Rows) {
  // No rows gives an empty map rather than a read of a missing first row.
  FWidth = Rows.empty() ? 0 : ClampedCount(Rows.front().size());
  FHeight = ClampedCount(Rows.size());
  FStride = FWidth;
  FCells.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0);

  for (int32_t Row = 0; Row < FHeight; ++Row) {
    const std::string& Text = Rows[static_cast<size_t>(Row)];
    const int32_t Length = ClampedCount(Text.size());
    for (int32_t Col = 0; Col < FWidth && Col < Length; ++Col) {
      if (Text[static_cast<size_t>(Col)] != FreeChar) {
        FCells[IndexOf(Col, Row)] = 1;
      }
    }
  }

  // In place is safe: a wall stays non-zero once coded, so later cells see the same pattern.
  for (int32_t Row = 0; Row < FHeight; ++Row) {
    for (int32_t Col = 0; Col < FWidth; ++Col) {
      if (CellAt(Col, Row) == 0) continue;
      int32_t Mask = 0;
      if (IsWall(Col, Row - 1)) Mask += WallAbove;
      if (IsWall(Col + 1, Row)) Mask += WallRight;
      if (IsWall(Col, Row + 1)) Mask += WallBelow;
      if (IsWall(Col - 1, Row)) Mask += WallLeft;
      FCells[IndexOf(Col, Row)] = Mask + 1;
    }
  }
}

bool TTileMap::IsInside(int32_t Col, int32_t Row) const {
  return Col >= 0 && Col < FWidth && Row >= 0 && Row < FHeight;
}

// Both in range: the product is formed in size_t, where it cannot overflow.
size_t TTileMap::IndexOf(int32_t Col, int32_t Row) const {
  return static_cast<size_t>(Row) * static_cast<size_t>(FStride) + static_cast<size_t>(Col);
}

int32_t TTileMap::CellAt(int32_t Col, int32_t Row) const { return FCells[IndexOf(Col, Row)]; }

bool TTileMap::IsWall(int32_t Col, int32_t Row) const {
  return IsInside(Col, Row) && CellAt(Col, Row) != 0;
}

bool TTileMap::IsFree(int32_t Col, int32_t Row) const {
  return IsInside(Col, Row) && CellAt(Col, Row) == 0;
}

int32_t TTileMap::GetCell(int32_t Col, int32_t Row) const {
  return IsInside(Col, Row) ? CellAt(Col, Row) : 0;
}

int32_t TTileMap::Width() const { return FWidth; }

int32_t TTileMap::Height() const { return FHeight; }

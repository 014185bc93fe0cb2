// Rows compared whole by memcmp, which stops at the first differing byte: a changed row costs
// little to find, an unchanged frame one read of each.
#include "platform/ChangedRows.h"

#include <cstddef>
#include <cstring>

TRowBand ChangedRows(std::span<const uint32_t> Before, std::span<const uint32_t> After,
                     int32_t Pitch, int32_t Width, int32_t Height) {
  if (Width <= 0 || Height <= 0) return TRowBand{};
  const int64_t Needed = (int64_t{Height} - 1) * Pitch + Width;
  if (Pitch < Width || static_cast<int64_t>(Before.size()) < Needed ||
      static_cast<int64_t>(After.size()) < Needed)
    return TRowBand{0, Height};
  const size_t RowBytes = static_cast<size_t>(Width) * sizeof(uint32_t);
  const auto Differs = [&](int32_t Row) {
    const size_t Offset = static_cast<size_t>(Row) * static_cast<size_t>(Pitch);
    return std::memcmp(Before.data() + Offset, After.data() + Offset, RowBytes) != 0;
  };
  int32_t First = 0;
  while (First < Height && !Differs(First)) ++First;
  if (First == Height) return TRowBand{};
  int32_t Last = Height - 1;
  while (Last > First && !Differs(Last)) --Last;
  return TRowBand{First, Last - First + 1};
}

/*
 * Copies a colour table into fixed room and expands it to opaque 32-bit colours.
 */
#include "util/image/ColorTable.h"

#include <algorithm>
#include <cassert>

TColorTable::TColorTable(std::span<const TPaletteEntry> Entries)
    : FCount(std::min(Entries.size(), Capacity)) {
  // Without assertions, the cut to Capacity above still keeps the copy inside FEntries.
  assert(Entries.size() <= Capacity);
  std::copy_n(Entries.begin(), FCount, FEntries.begin());
}

TArgbTable TColorTable::ToArgb() const {
  static_assert(std::tuple_size_v<TArgbTable> == Capacity);
  TArgbTable Colors;
  for (size_t I = 0; I < Capacity; ++I)
    Colors[I] = 0xFF000000u | uint32_t{FEntries[I].Red} << 16 | uint32_t{FEntries[I].Green} << 8 |
                FEntries[I].Blue;
  return Colors;
}

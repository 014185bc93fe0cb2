// The colour table of a 1-, 4- or 8-bit image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// One colour-table entry as the platform hands it out: red, green, blue and a flag byte.
struct TPaletteEntry {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t Flags = 0;
};

// 0xAARRGGBB for every index a pixel can hold: a byte indexes it, so no lookup leaves it.
using TArgbTable = std::array<uint32_t, 256>;

// At most 256 entries, the most an 8-bit index reaches. The room is the type's, fixed, so no
// table a file declares, however long, can be written past it.
class TColorTable {
public:
  static constexpr size_t Capacity = 256;

  TColorTable() = default;
  // The entries, up to Capacity (readers refuse longer tables; more is a programmer error).
  explicit TColorTable(std::span<const TPaletteEntry> Entries);

  std::span<const TPaletteEntry> Entries() const { return {FEntries.data(), FCount}; }
  // Every index's colour, alpha 255; indices past the table read as opaque black.
  TArgbTable ToArgb() const;

private:
  // Entries past FCount stay zero: black.
  std::array<TPaletteEntry, Capacity> FEntries{};
  size_t FCount = 0;
};

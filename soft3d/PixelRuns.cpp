// Fills and block copies, one clone per vector width, chosen when the program loads.
#include "soft3d/PixelRuns.h"

#include "soft3d/Clones.h"

namespace {

// Measured on a 640x480 clear: 28 us with 16-byte stores, 15 us with 32-byte ones; 64-byte
// ones split more cache lines on short unaligned runs and gained nothing.
MAZE_PER_VECTOR_WIDTH
void FillPixelsCloned(uint32_t* Dst, int32_t Count, uint32_t Color) {
  if (Count < 8) {
    for (int32_t Index = 0; Index < Count; ++Index) Dst[Index] = Color;
    return;
  }
  const TEightPixels Block = {Color, Color, Color, Color, Color, Color, Color, Color};
  // Four blocks a turn (a clear's row is 80), then single ones; the last block ends the run
  // and may overlap the one before, so there is no scalar tail.
  const int32_t Last = Count - 8;
  int32_t Index = 0;
  for (; Index + 24 < Last; Index += 32) {
    StoreEight(Dst + Index, Block);
    StoreEight(Dst + Index + 8, Block);
    StoreEight(Dst + Index + 16, Block);
    StoreEight(Dst + Index + 24, Block);
  }
  for (; Index < Last; Index += 8) StoreEight(Dst + Index, Block);
  StoreEight(Dst + Last, Block);
}

// Rows of Width pixels, 8 * (Blocks - 1) < Width <= 8 * Blocks: whole blocks and a last one
// that may overlap the one before, so no tail per row. Inlined with a constant Blocks, a row
// is a fixed sequence of moves.
[[gnu::always_inline]] inline void CopyRows(uint32_t* Dst, int64_t DstPitch, const uint32_t* Src,
                                            int64_t SrcPitch, int32_t Width, int32_t Rows,
                                            int32_t Blocks) {
  const int32_t Last = Width - 8;
  for (int32_t Row = 0; Row < Rows; ++Row, Dst += DstPitch, Src += SrcPitch) {
    for (int32_t Block = 0; Block + 1 < Blocks; ++Block)
      MoveEight(Dst + 8 * Block, Src + 8 * Block);
    MoveEight(Dst + Last, Src + Last);
  }
}

// Sprite rows are short (24 pixels for the game's tiles), so the per-row cost is what counts:
// the common widths get a copy with the block count fixed.
MAZE_PER_VECTOR_WIDTH
void CopyPixelBlockCloned(uint32_t* Dst, int64_t DstPitch, const uint32_t* Src, int64_t SrcPitch,
                          int32_t Width, int32_t Rows) {
  if (Width < 8) {
    for (int32_t Row = 0; Row < Rows; ++Row, Dst += DstPitch, Src += SrcPitch)
      CopyPixels(Dst, Src, Width);
    return;
  }
  switch (const int32_t Blocks = (Width + 7) / 8) {
    case 1: return CopyRows(Dst, DstPitch, Src, SrcPitch, Width, Rows, 1);
    case 2: return CopyRows(Dst, DstPitch, Src, SrcPitch, Width, Rows, 2);
    case 3: return CopyRows(Dst, DstPitch, Src, SrcPitch, Width, Rows, 3);
    case 4: return CopyRows(Dst, DstPitch, Src, SrcPitch, Width, Rows, 4);
    default: return CopyRows(Dst, DstPitch, Src, SrcPitch, Width, Rows, Blocks);
  }
}

}  // namespace

// The clones' forwarders (see Clones.h).
void FillPixels(uint32_t* Dst, int32_t Count, uint32_t Color) {
  FillPixelsCloned(Dst, Count, Color);
}

void CopyPixelBlock(uint32_t* Dst, int64_t DstPitch, const uint32_t* Src, int64_t SrcPitch,
                    int32_t Width, int32_t Rows) {
  CopyPixelBlockCloned(Dst, DstPitch, Src, SrcPitch, Width, Rows);
}

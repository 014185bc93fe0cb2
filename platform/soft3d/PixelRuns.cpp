// Fills and block copies, one clone per vector width, chosen when the program loads.
#include "platform/soft3d/PixelRuns.h"

namespace {

// Eight pixels moved as one: a single 32-byte move in the clone built for wide vectors. Plain
// 32-byte memcpy calls are split into 16-byte moves by GCC's generic tuning; this type is not.
// It may alias the pixels' uint32_t, and needs only their alignment.
using TEight = uint32_t __attribute__((vector_size(32), aligned(4), may_alias));

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MAZE_PER_VECTOR_WIDTH __attribute__((target_clones("avx2", "default")))
#else
#define MAZE_PER_VECTOR_WIDTH
#endif

// Measured on a 640x480 clear: 28 us with 16-byte stores, 15 us with 32-byte ones; 64-byte
// ones split more cache lines on short unaligned runs and gained nothing.
MAZE_PER_VECTOR_WIDTH
void FillPixelsCloned(uint32_t* Dst, int32_t Count, uint32_t Color) {
  if (Count < 8) {
    for (int32_t Index = 0; Index < Count; ++Index) Dst[Index] = Color;
    return;
  }
  const TEight Block = {Color, Color, Color, Color, Color, Color, Color, Color};
  // The last block ends the run and may overlap the one before: no scalar tail.
  const int32_t Last = Count - 8;
  for (int32_t Index = 0; Index < Last; Index += 8) *reinterpret_cast<TEight*>(Dst + Index) = Block;
  *reinterpret_cast<TEight*>(Dst + Last) = Block;
}

// Sprite rows are short (24 pixels for the game's tiles), so the per-row cost is what counts:
// whole blocks and one last block that may overlap the one before, with no scalar tail.
MAZE_PER_VECTOR_WIDTH
void CopyPixelBlockCloned(uint32_t* Dst, int64_t DstPitch, const uint32_t* Src, int64_t SrcPitch,
                          int32_t Width, int32_t Rows) {
  if (Width < 8) {
    for (int32_t Row = 0; Row < Rows; ++Row, Dst += DstPitch, Src += SrcPitch)
      CopyPixels(Dst, Src, Width);
    return;
  }
  const int32_t Last = Width - 8;
  for (int32_t Row = 0; Row < Rows; ++Row, Dst += DstPitch, Src += SrcPitch) {
    for (int32_t Index = 0; Index < Last; Index += 8)
      *reinterpret_cast<TEight*>(Dst + Index) = *reinterpret_cast<const TEight*>(Src + Index);
    *reinterpret_cast<TEight*>(Dst + Last) = *reinterpret_cast<const TEight*>(Src + Last);
  }
}

}  // namespace

// The clones stay inside this file: clang 14 leaves calls from other files to a cloned
// function unresolved at link time. Each forward is one jump.
void FillPixels(uint32_t* Dst, int32_t Count, uint32_t Color) {
  FillPixelsCloned(Dst, Count, Color);
}

void CopyPixelBlock(uint32_t* Dst, int64_t DstPitch, const uint32_t* Src, int64_t SrcPitch,
                    int32_t Width, int32_t Rows) {
  CopyPixelBlockCloned(Dst, DstPitch, Src, SrcPitch, Width, Rows);
}

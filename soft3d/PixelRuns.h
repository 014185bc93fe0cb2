// Moves of whole runs and blocks of 32-bit pixels: the fills and copies that clears, merged
// fills and 1:1 sprites reduce to.
#pragma once

#include <cstdint>
#include <cstring>

// Eight pixels as one value: a single 32-byte move in code built for wide vectors. Moved with
// memcpy, which asks for no alignment; GCC splits a plain 32-byte memcpy between pixel arrays
// into two moves, but not one into or out of this type.
using TEightPixels = uint32_t __attribute__((vector_size(32)));

inline void LoadEight(TEightPixels& Value, const uint32_t* Src) {
  std::memcpy(&Value, Src, sizeof Value);
}
inline void StoreEight(uint32_t* Dst, const TEightPixels& Value) {
  std::memcpy(Dst, &Value, sizeof Value);
}
inline void MoveEight(uint32_t* Dst, const uint32_t* Src) {
  TEightPixels Value;
  LoadEight(Value, Src);
  StoreEight(Dst, Value);
}

// Writes Count copies of Color from Dst on. Long runs (clears, merged fills) are bound by the
// width of the stores, so this one is built for the widest the processor has.
void FillPixels(uint32_t* Dst, int32_t Count, uint32_t Color);

// Copies Count pixels from Src to Dst (not overlapping).
inline void CopyPixels(uint32_t* Dst, const uint32_t* Src, int32_t Count) {
  // Sprite rows are short: fixed block moves inline beat a call to memcpy. An eight-pixel
  // block is one move in a caller built for wide vectors, two otherwise.
  int32_t Index = 0;
  for (; Index + 8 <= Count; Index += 8) MoveEight(Dst + Index, Src + Index);
  for (; Index + 4 <= Count; Index += 4) std::memcpy(Dst + Index, Src + Index, 16);
  for (; Index < Count; ++Index) Dst[Index] = Src[Index];
}

// Copies a block of Rows rows of Width pixels (Width > 0), the rows DstPitch and SrcPitch
// pixels apart; source and destination do not overlap.
void CopyPixelBlock(uint32_t* Dst, int64_t DstPitch, const uint32_t* Src, int64_t SrcPitch,
                    int32_t Width, int32_t Rows);

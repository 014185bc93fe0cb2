// The whole-number scaler: each source row is widened once into the first of its target rows,
// which is then copied whole into the other Scale - 1; memcpy of a long row runs at the
// memory's speed, so only a Height-th of the target is made pixel by pixel.
#include "platform/WholeScale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A fixed count lets the compiler unroll the inner run and store whole vectors: the common
// scales get a loop of their own.
template <int32_t Scale>
void WidenRowFixed(const uint32_t* From, int32_t Width, uint32_t* To) {
  for (int32_t Column = 0; Column < Width; ++Column) {
    const uint32_t Pixel = From[Column];
    for (int32_t Copy = 0; Copy < Scale; ++Copy) To[Copy] = Pixel;
    To += Scale;
  }
}

// Scale 2 by whole vectors: four source pixels, each doubled by one unpack. Measured
// (bench-present, in cache): 68 us a frame against 97 for the plain loop. At 4 the same with
// shuffles was slower than the plain loop (442 us against 296), so 3 and 4 stay plain.
void WidenRowBy2(const uint32_t* From, int32_t Width, uint32_t* To) {
  int32_t Column = 0;
#if defined(__SSE2__)
  for (; Column + 4 <= Width; Column += 4, To += 8) {
    const __m128i Four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + Column));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(To), _mm_unpacklo_epi32(Four, Four));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(To + 4), _mm_unpackhi_epi32(Four, Four));
  }
#endif
  WidenRowFixed<2>(From + Column, Width - Column, To);
}

void WidenRow(const uint32_t* From, int32_t Width, int32_t Scale, uint32_t* To) {
  switch (Scale) {
    case 1: std::memcpy(To, From, static_cast<size_t>(Width) * sizeof(uint32_t)); return;
    case 2: WidenRowBy2(From, Width, To); return;
    case 3: WidenRowFixed<3>(From, Width, To); return;
    case 4: WidenRowFixed<4>(From, Width, To); return;
    default:
      for (int32_t Column = 0; Column < Width; ++Column) To = std::fill_n(To, Scale, From[Column]);
      return;
  }
}

// Whether Rows rows of Length pixels, Pitch apart, lie within Size pixels.
bool Holds(size_t Size, int64_t Pitch, int64_t Rows, int64_t Length) {
  return Pitch >= Length && (Rows - 1) * Pitch + Length <= static_cast<int64_t>(Size);
}

}  // namespace

bool ScaleWhole(std::span<const uint32_t> Source, int32_t SourcePitch, int32_t Width,
                int32_t Height, int32_t Scale, std::span<uint32_t> Target, int32_t TargetPitch) {
  if (Width <= 0 || Height <= 0 || Scale < 1 || Scale > 64) return false;
  const int64_t OutWidth = int64_t{Width} * Scale;
  const int64_t OutHeight = int64_t{Height} * Scale;
  if (!Holds(Source.size(), SourcePitch, Height, Width) ||
      !Holds(Target.size(), TargetPitch, OutHeight, OutWidth))
    return false;
  const size_t RowBytes = static_cast<size_t>(OutWidth) * sizeof(uint32_t);
  for (int32_t Row = 0; Row < Height; ++Row) {
    const uint32_t* From = Source.data() + static_cast<ptrdiff_t>(Row) * SourcePitch;
    uint32_t* First = Target.data() + static_cast<ptrdiff_t>(Row) * Scale * TargetPitch;
    WidenRow(From, Width, Scale, First);
    for (int32_t Copy = 1; Copy < Scale; ++Copy)
      std::memcpy(First + static_cast<ptrdiff_t>(Copy) * TargetPitch, First, RowBytes);
  }
  return true;
}

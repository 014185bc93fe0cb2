// The per-row coverage masks of merged fills and their write-out as runs.
#include "platform/soft3d/FillBatch.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <cstddef>

#include "platform/soft3d/SpanRasterizer.h"

namespace {

constexpr uint64_t AllOnes = ~uint64_t{0};

}  // namespace

void TFillBatch::Add(const TSurfaceView& Target, const TSpanList& Spans, uint32_t Color) {
  if (FPending && (FColor != Color || FTarget.Pixels != Target.Pixels ||
                   FTarget.Width != Target.Width || FTarget.Height != Target.Height))
    Flush();
  if (!FPending) {
    FTarget = Target;
    FColor = Color;
    FWordsPerRow = (Target.Width + 63) / 64;
    const size_t Words = static_cast<size_t>(FWordsPerRow) * static_cast<size_t>(Target.Height);
    // Grown once per target size and kept all-zero between batches.
    if (FCovered.size() != Words) FCovered.assign(Words, 0);
    FFirstRow = Spans.FirstRow;
    FEndRow = Spans.EndRow;
    FPending = true;
  }
  FFirstRow = std::min(FFirstRow, Spans.FirstRow);
  FEndRow = std::max(FEndRow, Spans.EndRow);
  // Row by row through plain pointers: the bit stores cannot alias the span arrays, but the
  // compiler cannot see that through the vectors. Empty rows (Begin >= End) are skipped.
  const int32_t* Begins = Spans.Begin.data();
  const int32_t* Ends = Spans.End.data();
  const int32_t Rows = Spans.EndRow - Spans.FirstRow;
  const size_t Stride = static_cast<size_t>(FWordsPerRow);
  uint64_t* Words = FCovered.data() + static_cast<size_t>(Spans.FirstRow) * Stride;
  for (int32_t Index = 0; Index < Rows; ++Index, Words += Stride) {
    const int32_t Begin = Begins[Index];
    const int32_t Last = Ends[Index] - 1;
    if (Begin > Last) continue;
    const int32_t FirstWord = Begin >> 6;
    const int32_t LastWord = Last >> 6;
    // Bits Begin.. of its word and ..Last of its word.
    const uint64_t Head = AllOnes << (Begin & 63);
    const uint64_t Tail = AllOnes >> (63 - (Last & 63));
    if (FirstWord == LastWord) {
      Words[FirstWord] |= Head & Tail;
      continue;
    }
    // One loop over the words of a longer span: written as plain stores of all-ones in
    // between (or as ORs, which the compiler turns into stores), it becomes a call to memset
    // per row, dearer than the few words a row holds (at most Width / 64 + 1).
    for (int32_t Word = FirstWord; Word <= LastWord; ++Word)
      Words[Word] |= (Word == FirstWord ? Head : AllOnes) & (Word == LastWord ? Tail : AllOnes);
  }
}

void TFillBatch::Flush() {
  if (!FPending) return;
  FPending = false;
  for (int32_t Row = FFirstRow; Row < FEndRow; ++Row) {
    uint64_t* Words = FCovered.data() + static_cast<size_t>(Row) * FWordsPerRow;
    uint32_t* Pixels = FTarget.Pixels + static_cast<int64_t>(Row) * FTarget.Pitch;
    // Runs of set bits may cross word boundaries; RunStart < 0 while outside a run.
    int32_t RunStart = -1;
    for (int32_t Word = 0; Word < FWordsPerRow; ++Word) {
      uint64_t Bits = std::exchange(Words[Word], 0);
      const int32_t Base = Word * 64;
      int32_t Position = 0;
      while (Position < 64) {
        const uint64_t Rest = Bits >> Position;
        if (RunStart < 0) {
          if (Rest == 0) break;
          Position += std::countr_zero(Rest);
          RunStart = Base + Position;
        } else {
          const int32_t Ones = std::countr_one(Rest);
          if (Position + Ones >= 64) break;  // the run goes on into the next word
          Position += Ones;
          FillPixels(Pixels + RunStart, Base + Position - RunStart, FColor);
          RunStart = -1;
        }
      }
    }
    if (RunStart >= 0) FillPixels(Pixels + RunStart, FTarget.Width - RunStart, FColor);
  }
}

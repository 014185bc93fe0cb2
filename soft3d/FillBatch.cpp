// The per-row coverage masks of merged fills and their write-out as runs.
#include "soft3d/FillBatch.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

#include "soft3d/ConvexCover.h"
#include "soft3d/PixelRuns.h"

namespace {

constexpr uint64_t AllOnes = ~uint64_t{0};

// A store the compiler cannot merge into a call to memset with its neighbours.
inline void StoreAllOnes(uint64_t* Word) {
#if defined(__GNUC__)
  asm("" : "+r"(Word));
#endif
  *Word = AllOnes;
}

// Sets the bits of pixels [Begin, End) in one row's words; nothing when Begin >= End.
inline void MarkSpan(uint64_t* Words, int32_t Begin, int32_t End) {
  const int32_t Last = End - 1;
  if (Begin > Last) return;
  const int32_t FirstWord = Begin >> 6;
  const int32_t LastWord = Last >> 6;
  // Bits Begin.. of its word and ..Last of its word.
  const uint64_t Head = AllOnes << (Begin & 63);
  const uint64_t Tail = AllOnes >> (63 - (Last & 63));
  // Without a branch on whether the span stays in one word, which follows the shadows'
  // slopes: the two ends then both set Head & Tail in it.
  const bool OneWord = FirstWord == LastWord;
  Words[FirstWord] |= OneWord ? Head & Tail : Head;
  // Plain stores in between. Left to itself the compiler makes them a call to memset per
  // row, dearer than the few words a row holds (at most Width / 64 + 1).
  for (int32_t Word = FirstWord + 1; Word < LastWord; ++Word) StoreAllOnes(Words + Word);
  Words[LastWord] |= OneWord ? Head & Tail : Tail;
}

// An edge walk in locals: the mask stores cannot make the compiler reload it.
struct TStepper {
  int64_t Quotient;
  int64_t Remainder;
  int64_t Divisor;
  int64_t QuotientStep;
  int64_t RemainderStep;

  explicit TStepper(const TEdgeWalk& Walk)
      : Quotient(Walk.Quotient), Remainder(Walk.Remainder), Divisor(Walk.Divisor),
        QuotientStep(Walk.QuotientStep), RemainderStep(Walk.RemainderStep) {}
  // Without a branch: whether the remainder carries follows the edge's slope, which the
  // branch predictor cannot learn.
  void Step() {
    Quotient += QuotientStep;
    Remainder += RemainderStep;
    const int64_t Carry = Remainder >= Divisor ? 1 : 0;
    Remainder -= Divisor & -Carry;
    Quotient += Carry;
  }
  void StoreTo(TEdgeWalk& Walk) const {
    Walk.Quotient = Quotient;
    Walk.Remainder = Remainder;
  }
};

// A left edge admits px >= -Quotient, a right edge px <= Quotient; both clipped to the
// target's columns, as ScanConvexPolygon bounds its spans.
int32_t LeftBound(int64_t Quotient, int32_t Width) {
  return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(-Quotient, Width)));
}
int32_t RightBound(int64_t Quotient, int32_t Width) {
  return static_cast<int32_t>(std::min<int64_t>(Width, std::max<int64_t>(Quotient + 1, 0)));
}

// Rows bounded by at most one left and one right edge: every row of a convex polygon but
// those where two edges of one side meet exactly on the row.
template <bool HasLeft, bool HasRight>
void MarkRows(TEdgeWalk* Left, TEdgeWalk* Right, int64_t Rows, int32_t Width, uint64_t* Words,
              size_t Stride) {
  TStepper L = HasLeft ? TStepper(*Left) : TStepper(TEdgeWalk{});
  TStepper R = HasRight ? TStepper(*Right) : TStepper(TEdgeWalk{});
  for (int64_t Row = 0; Row < Rows; ++Row, Words += Stride) {
    int32_t Begin = 0;
    int32_t End = Width;
    if constexpr (HasLeft) {
      Begin = LeftBound(L.Quotient, Width);
      L.Step();
    }
    if constexpr (HasRight) {
      End = RightBound(R.Quotient, Width);
      R.Step();
    }
    MarkSpan(Words, Begin, End);
  }
  if constexpr (HasLeft) L.StoreTo(*Left);
  if constexpr (HasRight) R.StoreTo(*Right);
}

}  // namespace

void TFillBatch::Extend(const TSurfaceView& Target, uint32_t Color, int32_t FirstRow,
                        int32_t EndRow) {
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
    FFirstRow = FirstRow;
    FEndRow = EndRow;
    FPending = true;
  }
  FFirstRow = std::min(FFirstRow, FirstRow);
  FEndRow = std::max(FEndRow, EndRow);
}

void TFillBatch::Add(const TSurfaceView& Target, const TSpanList& Spans, uint32_t Color) {
  Extend(Target, Color, Spans.FirstRow, Spans.EndRow);
  // Row by row through plain pointers: the bit stores cannot alias the span arrays, but the
  // compiler cannot see that through the vectors.
  const int32_t* Begins = Spans.Begin.data();
  const int32_t* Ends = Spans.End.data();
  const int32_t Rows = Spans.EndRow - Spans.FirstRow;
  const size_t Stride = static_cast<size_t>(FWordsPerRow);
  uint64_t* Words = FCovered.data() + static_cast<size_t>(Spans.FirstRow) * Stride;
  for (int32_t Index = 0; Index < Rows; ++Index, Words += Stride)
    MarkSpan(Words, Begins[Index], Ends[Index]);
}

void TFillBatch::AddConvexPolygon(const TSurfaceView& Target, std::span<const TSnapPoint> Points,
                                  uint32_t Color) {
  // The edges are set up when the polygon is walked: most of the game's shadows never are.
  const TRowBounds Rows = ConvexRowBounds(Points, Target.Width, Target.Height);
  if (Rows.IsEmpty()) return;
  Extend(Target, Color, static_cast<int32_t>(Rows.First), static_cast<int32_t>(Rows.Last + 1));
  FPolygons.push_back({FPoints.size(), Points.size(), Rows, false});
  FPoints.insert(FPoints.end(), Points.begin(), Points.end());
  if (FPolygons.size() >= MaxPendingPolygons) MarkPolygons();
}

void TFillBatch::SkipCoveredPolygons() {
  const size_t Count = FPolygons.size();
  FOrder.resize(Count);
  for (size_t Index = 0; Index < Count; ++Index) FOrder[Index] = Index;
  // Fills that span many rows are the likely covers (the shadows of the walls nearest the
  // eye hold most others), and the row count is known without a walk.
  const size_t Candidates = std::min(Count, MaxCovers);
  std::partial_sort(FOrder.begin(), FOrder.begin() + static_cast<std::ptrdiff_t>(Candidates),
                    FOrder.end(), [this](size_t Left, size_t Right) {
                      const TRowBounds& LeftRows = FPolygons[Left].Rows;
                      const TRowBounds& RightRows = FPolygons[Right].Rows;
                      const int64_t LeftCount = LeftRows.Last - LeftRows.First;
                      const int64_t RightCount = RightRows.Last - RightRows.First;
                      return LeftCount != RightCount ? LeftCount > RightCount : Left < Right;
                    });
  // A polygon is only ever skipped for a cover that is itself drawn.
  FCoverLines.clear();
  FCovers.clear();
  for (size_t Rank = 0; Rank < Count; ++Rank) {
    TPendingPolygon& Polygon = FPolygons[FOrder[Rank]];
    const std::span<const TSnapPoint> Points(FPoints.data() + Polygon.FirstPoint, Polygon.Points);
    for (const TCover& Cover : FCovers) {
      // Rows first, which rule out most covers at the cost of two comparisons. The ranges
      // are bounds that can hold a row without pixels at either end, so a polygon may reach
      // one row further than its cover on each side. (A cover missed here is only a polygon
      // walked for nothing.)
      if (Polygon.Rows.First + 1 < Cover.Rows.First || Polygon.Rows.Last > Cover.Rows.Last + 1)
        continue;
      if (Covers(std::span<const TCoverLine>(FCoverLines).subspan(Cover.FirstLine, Cover.Lines),
                 Points)) {
        Polygon.Skipped = true;
        break;
      }
    }
    if (!Polygon.Skipped && Rank < Candidates) {
      const size_t FirstLine = FCoverLines.size();
      AppendCoverLines(Points, FTarget.Width, FTarget.Height, FCoverLines);
      FCovers.push_back({FirstLine, FCoverLines.size() - FirstLine, Polygon.Rows});
    }
  }
}

void TFillBatch::MarkPolygons() {
  SkipCoveredPolygons();
  for (const TPendingPolygon& Polygon : FPolygons) {
    if (Polygon.Skipped) continue;
    const std::span<const TSnapPoint> Points(FPoints.data() + Polygon.FirstPoint, Polygon.Points);
    SetupConvexEdges(Points, FTarget.Width, Polygon.Rows, FEdges);
    if (!FEdges.IsEmpty()) MarkPolygon(FEdges.Walks(), FEdges.FirstRow, FEdges.LastRow + 1);
  }
  FPolygons.clear();
  FPoints.clear();
}

void TFillBatch::MarkPolygon(std::span<TEdgeWalk> Walks, int64_t FirstRow, int64_t EndRow) {
  // Each edge bounds the rows its closed y-range spans (clipped to the polygon's), so the
  // rows fall into stretches bounded by one fixed set of edges: cut where an edge starts or
  // stops.
  FBreaks.assign({FirstRow, EndRow});
  for (TEdgeWalk& Walk : Walks) {
    const int64_t Row = std::max(FirstRow, Walk.FirstRow);
    const int64_t Last = std::min(EndRow - 1, Walk.LastRow);
    if (Row > Last) {
      Walk.FirstRow = EndRow;  // bounds no row
      continue;
    }
    Walk.Advance(Row - Walk.FirstRow);
    Walk.FirstRow = Row;
    Walk.LastRow = Last;
    FBreaks.push_back(Row);
    FBreaks.push_back(Last + 1);
  }
  std::sort(FBreaks.begin(), FBreaks.end());
  FBreaks.erase(std::unique(FBreaks.begin(), FBreaks.end()), FBreaks.end());

  const int32_t Width = FTarget.Width;
  const size_t Stride = static_cast<size_t>(FWordsPerRow);
  for (size_t Stretch = 0; Stretch + 1 < FBreaks.size(); ++Stretch) {
    const int64_t Row = FBreaks[Stretch];
    const int64_t Rows = FBreaks[Stretch + 1] - Row;
    uint64_t* Words = FCovered.data() + static_cast<size_t>(Row) * Stride;
    TEdgeWalk* Left = nullptr;
    TEdgeWalk* Right = nullptr;
    int32_t Lefts = 0;
    int32_t Rights = 0;
    for (TEdgeWalk& Walk : Walks) {
      if (Walk.FirstRow > Row || Walk.LastRow < Row) continue;
      if (Walk.IsLeft) {
        Left = &Walk;
        ++Lefts;
      } else {
        Right = &Walk;
        ++Rights;
      }
    }
    if (Lefts <= 1 && Rights <= 1) {
      if (Left && Right) MarkRows<true, true>(Left, Right, Rows, Width, Words, Stride);
      if (Left && !Right) MarkRows<true, false>(Left, Right, Rows, Width, Words, Stride);
      if (!Left && Right) MarkRows<false, true>(Left, Right, Rows, Width, Words, Stride);
      if (!Left && !Right) MarkRows<false, false>(Left, Right, Rows, Width, Words, Stride);
      continue;
    }
    // Two edges of one side meet on these rows: every active edge, row by row.
    for (int64_t Index = 0; Index < Rows; ++Index, Words += Stride) {
      int32_t Begin = 0;
      int32_t End = Width;
      for (TEdgeWalk& Walk : Walks) {
        if (Walk.FirstRow > Row || Walk.LastRow < Row) continue;
        TStepper Stepper(Walk);
        if (Walk.IsLeft)
          Begin = std::max(Begin, LeftBound(Stepper.Quotient, Width));
        else
          End = std::min(End, RightBound(Stepper.Quotient, Width));
        Stepper.Step();
        Stepper.StoreTo(Walk);
      }
      MarkSpan(Words, Begin, End);
    }
  }
}

void TFillBatch::Flush() {
  if (!FPending) return;
  MarkPolygons();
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

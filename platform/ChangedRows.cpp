// Rows compared whole by memcmp, which stops at the first differing byte: a changed row costs
// little to find, an unchanged frame one read of each. The ends are found from outside in, so
// rows above the first change and below the last are read once and the rest only within.
// Rects likewise: within a strip the first and last changed rows are found from outside in,
// and the rows between are read only outside the columns the rect already holds.
#include "platform/ChangedRows.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether Count pixels of A and B are the same: memcmp reads a long run far faster than a
// loop that must know where the difference is, and most runs looked at have none.
bool Same(const uint32_t* A, const uint32_t* B, int32_t Count) {
  return Count <= 0 || std::memcmp(A, B, static_cast<size_t>(Count) * sizeof(uint32_t)) == 0;
}

// The first of Count pixels at which A and B differ, or Count.
int32_t FirstDiffering(const uint32_t* A, const uint32_t* B, int32_t Count) {
  if (Same(A, B, Count)) return Count;
  int32_t Column = 0;
  // Eight pixels a step, their differences ORed: one branch for eight, in a body the compiler
  // can make vector compares of.
  for (; Column + 8 <= Count; Column += 8) {
    uint32_t Any = 0;
    for (int32_t Pixel = 0; Pixel < 8; ++Pixel) Any |= A[Column + Pixel] ^ B[Column + Pixel];
    if (Any != 0) break;
  }
  while (Column < Count && A[Column] == B[Column]) ++Column;
  return Column;
}

// The last of Count pixels at which A and B differ, or -1.
int32_t LastDiffering(const uint32_t* A, const uint32_t* B, int32_t Count) {
  if (Same(A, B, Count)) return -1;
  int32_t End = Count;
  for (; End >= 8; End -= 8) {
    uint32_t Any = 0;
    for (int32_t Pixel = 1; Pixel <= 8; ++Pixel) Any |= A[End - Pixel] ^ B[End - Pixel];
    if (Any != 0) break;
  }
  while (End > 0 && A[End - 1] == B[End - 1]) --End;
  return End - 1;
}

// Width x Height pixels, Pitch apart, of two frames, compared a row at a time.
class TRowComparer {
public:
  TRowComparer(std::span<const uint32_t> Before, std::span<const uint32_t> After,
               int32_t Pitch, int32_t Width, int32_t Height)
      : FBefore(Before), FAfter(After), FPitch(Pitch), FRowBytes(static_cast<size_t>(Width) *
                                                                 sizeof(uint32_t)) {
    const int64_t Needed = (int64_t{Height} - 1) * Pitch + Width;
    FFits = Pitch >= Width && static_cast<int64_t>(Before.size()) >= Needed &&
            static_cast<int64_t>(After.size()) >= Needed;
  }
  // Whether both frames hold every row: when not, nothing may be compared.
  bool Fits() const { return FFits; }
  bool Differs(int32_t Row) const {
    const size_t Offset = RowStart(Row);
    return std::memcmp(FBefore.data() + Offset, FAfter.data() + Offset, FRowBytes) != 0;
  }
  // The first column of Row before Limit at which the frames differ, or Limit.
  int32_t FirstDifference(int32_t Row, int32_t Limit) const {
    const size_t Offset = RowStart(Row);
    return FirstDiffering(FBefore.data() + Offset, FAfter.data() + Offset, Limit);
  }
  // The last column of Row after Floor at which the frames differ, or Floor.
  int32_t LastDifference(int32_t Row, int32_t Floor) const {
    const size_t Offset = RowStart(Row) + static_cast<size_t>(Floor) + 1;
    const int32_t Found = LastDiffering(FBefore.data() + Offset, FAfter.data() + Offset,
                                        Width() - Floor - 1);
    return Found < 0 ? Floor : Floor + 1 + Found;
  }
  int32_t Width() const { return static_cast<int32_t>(FRowBytes / sizeof(uint32_t)); }

private:
  size_t RowStart(int32_t Row) const {
    return static_cast<size_t>(Row) * static_cast<size_t>(FPitch);
  }

  std::span<const uint32_t> FBefore;
  std::span<const uint32_t> FAfter;
  int32_t FPitch;
  size_t FRowBytes;
  bool FFits = false;
};

// The band from the first changed row to the last.
TRowBand OuterBand(const TRowComparer& Rows, int32_t Height) {
  int32_t First = 0;
  while (First < Height && !Rows.Differs(First)) ++First;
  if (First == Height) return TRowBand{};
  int32_t Last = Height - 1;
  while (Last > First && !Rows.Differs(Last)) --Last;
  return TRowBand{First, Last - First + 1};
}

// The smallest rect holding the changed pixels of rows Top up to End - 1; empty when none.
TFrameRect StripRect(const TRowComparer& Rows, int32_t Top, int32_t End) {
  int32_t First = Top;
  while (First < End && !Rows.Differs(First)) ++First;
  if (First == End) return TFrameRect{};
  int32_t Last = End - 1;
  while (Last > First && !Rows.Differs(Last)) --Last;
  int32_t Left = Rows.FirstDifference(First, Rows.Width());
  int32_t Right = Rows.LastDifference(First, Left);
  // Only what lies outside the rect so far can widen it.
  for (int32_t Row = First + 1; Row <= Last; ++Row) {
    if (Left > 0) Left = Rows.FirstDifference(Row, Left);
    if (Right < Rows.Width() - 1) Right = Rows.LastDifference(Row, Right);
  }
  return TFrameRect{Left, First, Right - Left + 1, Last - First + 1};
}

}  // namespace

TChangedRects WholeRect(int32_t Width, int32_t Height) {
  TChangedRects Rects;
  Rects.Rects[Rects.Count++] = TFrameRect{0, 0, Width, Height};
  return Rects;
}

TChangedRects ScaledRects(TChangedRects Rects, int32_t Scale) {
  for (size_t Index = 0; Index < Rects.Count; ++Index) {
    TFrameRect& Rect = Rects.Rects[Index];
    Rect = TFrameRect{Rect.Left * Scale, Rect.Top * Scale, Rect.Width * Scale,
                      Rect.Height * Scale};
  }
  return Rects;
}

TChangedRects ChangedRects(std::span<const uint32_t> Before, std::span<const uint32_t> After,
                           int32_t Pitch, int32_t Width, int32_t Height, int32_t StripRows) {
  TChangedRects Result;
  if (Width <= 0 || Height <= 0) return Result;
  const TRowComparer Rows(Before, After, Pitch, Width, Height);
  if (!Rows.Fits()) return WholeRect(Width, Height);
  const int32_t Fewest = static_cast<int32_t>(
      (int64_t{Height} + int64_t{MaxChangedRects} - 1) / int64_t{MaxChangedRects});
  const int32_t Strip = std::min(Height, std::max({StripRows, Fewest, 1}));
  for (int32_t Top = 0; Top < Height; Top += std::min(Strip, Height - Top)) {
    const TFrameRect Rect = StripRect(Rows, Top, Top + std::min(Strip, Height - Top));
    if (Rect.Height > 0) Result.Rects[Result.Count++] = Rect;
  }
  return Result;
}

TRowBands ChangedBands(std::span<const uint32_t> Before, std::span<const uint32_t> After,
                       int32_t Pitch, int32_t Width, int32_t Height, int32_t MinGap) {
  TRowBands Result;
  if (Width <= 0 || Height <= 0) return Result;
  const TRowComparer Rows(Before, After, Pitch, Width, Height);
  const TRowBand Outer = Rows.Fits() ? OuterBand(Rows, Height) : TRowBand{0, Height};
  if (Outer.Count == 0) return Result;
  if (!Rows.Fits()) {
    Result.Bands[Result.Count++] = Outer;
    return Result;
  }
  const int32_t Gap = std::max(MinGap, 1);
  const int32_t Last = Outer.First + Outer.Count - 1;
  // Rows Start up to LastChanged are the band being gathered, both ends changed; the rows
  // after LastChanged so far are unchanged. Outer's ends are known changed already.
  int32_t Start = Outer.First;
  int32_t LastChanged = Outer.First;
  const auto Reach = [&](int32_t Changed) {
    if (Changed - LastChanged - 1 >= Gap && Result.Count + 1 < MaxRowBands) {
      Result.Bands[Result.Count++] = TRowBand{Start, LastChanged - Start + 1};
      Start = Changed;
    }
    LastChanged = Changed;
  };
  for (int32_t Row = Outer.First + 1; Row < Last; ++Row)
    if (Rows.Differs(Row)) Reach(Row);
  if (Last > Outer.First) Reach(Last);
  Result.Bands[Result.Count++] = TRowBand{Start, LastChanged - Start + 1};
  return Result;
}

TRowBands WholeBand(int32_t Height) {
  TRowBands Rows;
  Rows.Bands[Rows.Count++] = TRowBand{0, Height};
  return Rows;
}

TRowBands ScaledBands(TRowBands Rows, int32_t Scale, int32_t Top) {
  for (size_t Band = 0; Band < Rows.Count; ++Band) {
    Rows.Bands[Band].First = Rows.Bands[Band].First * Scale + Top;
    Rows.Bands[Band].Count *= Scale;
  }
  return Rows;
}

// Rows compared whole by memcmp, which stops at the first differing byte: a changed row costs
// little to find, an unchanged frame one read of each. The ends are found from outside in, so
// rows above the first change and below the last are read once and the rest only within.
#include "platform/ChangedRows.h"

#include <algorithm>
#include <cstring>

namespace {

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
    const size_t Offset = static_cast<size_t>(Row) * static_cast<size_t>(FPitch);
    return std::memcmp(FBefore.data() + Offset, FAfter.data() + Offset, FRowBytes) != 0;
  }

private:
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

}  // namespace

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

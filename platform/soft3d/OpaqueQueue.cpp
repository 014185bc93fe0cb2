// The held writes and their write-out band by band from the latest to the earliest, each
// leaving alone the pixels that a later one covers; shaded sprites wait for what lies below.
#include "platform/soft3d/OpaqueQueue.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>

#include "platform/soft3d/BitRuns.h"

namespace {

// Bounds the memory held when a program draws on and on without ending its scene.
constexpr size_t MaxHeld = 4096;

constexpr uint64_t AllOnes = ~uint64_t{0};

bool IsSameView(const TSurfaceView& A, const TSurfaceView& B) {
  return A.Pixels == B.Pixels && A.Width == B.Width && A.Height == B.Height && A.Pitch == B.Pitch;
}

// The coverage words a span [Left, Right) of a row touches, and its bits in the first and
// the last of them; the same for every row of a rectangle.
struct TSpanWords {
  int32_t Left, Right;
  int32_t First, Last;
  uint64_t Head, Tail;

  TSpanWords(int32_t L, int32_t R)
      : Left(L), Right(R), First(L >> 6), Last((R - 1) >> 6), Head(AllOnes << (L & 63)),
        Tail(AllOnes >> (63 - ((R - 1) & 63))) {
    if (First == Last) Head = Tail = Head & Tail;
  }
  uint64_t Of(int32_t Word) const {
    return Word == First ? Head : Word == Last ? Tail : AllOnes;
  }
};

// For each row of a band (Rows of them, Covered at the first row's words, Stride words a
// row), calls Write(Row, Begin, End) for each run of the span that no later write covers,
// then marks the whole span covered. Sprite rows are short and many, so the usual cases
// (all open, all covered) cost a few instructions, and a span within one word has a loop
// of its own.
template <typename TWrite>
inline void WriteUncoveredRows(uint64_t* Covered, size_t Stride, int32_t Rows,
                               const TSpanWords& S, TWrite&& Write) {
  if (S.First == S.Last) {
    uint64_t* Word = Covered + S.First;
    for (int32_t Row = 0; Row < Rows; ++Row, Word += Stride) {
      const uint64_t Was = *Word;
      *Word = Was | S.Head;
      const uint64_t Free = S.Head & ~Was;
      if (Free == S.Head) {
        Write(Row, S.Left, S.Right);
      } else if (Free != 0) {
        auto WriteRun = [&](int32_t Begin, int32_t End) { Write(Row, Begin, End); };
        TBitRuns Runs;
        Runs.Feed(Free, S.First * 64, WriteRun);
        Runs.Finish(S.Right, WriteRun);
      }
    }
    return;
  }
  for (int32_t Row = 0; Row < Rows; ++Row, Covered += Stride) {
    uint64_t Open = 0;
    uint64_t Shut = 0;
    for (int32_t Word = S.First; Word <= S.Last; ++Word) {
      const uint64_t Span = S.Of(Word);
      Open |= Span & ~Covered[Word];
      Shut |= Span & Covered[Word];
    }
    if (Open == 0) continue;
    if (Shut == 0) {
      Write(Row, S.Left, S.Right);
      for (int32_t Word = S.First; Word <= S.Last; ++Word) Covered[Word] |= S.Of(Word);
      continue;
    }
    auto WriteRun = [&](int32_t Begin, int32_t End) { Write(Row, Begin, End); };
    TBitRuns Runs;
    for (int32_t Word = S.First; Word <= S.Last; ++Word) {
      const uint64_t Span = S.Of(Word);
      const uint64_t Free = Span & ~Covered[Word];
      Covered[Word] |= Span;
      Runs.Feed(Free, Word * 64, WriteRun);
    }
    Runs.Finish(S.Right, WriteRun);
  }
}

// The texel column that pixel Begin of a sprite's row reads: wrapped, with a division only
// where a wrap happens.
inline int32_t TexelColumn(const TTexelRect& R, int32_t Begin, int32_t TextureWidth) {
  const int32_t I = R.I + (Begin - R.Left);
  return I < TextureWidth ? I : I % TextureWidth;
}

// The texel row of a sprite's band row Row.
inline const uint32_t* TexelRow(const TOpaqueQueue::THeld& Held, int32_t Row) {
  int32_t J = Held.Rect.J + Row;
  if (J >= Held.Texture.Height) J %= Held.Texture.Height;
  return Held.Texture.Texels + static_cast<int64_t>(J) * Held.Texture.Pitch;
}

// A sprite's next band goes on from the row after this one's.
inline void MoveOn(TOpaqueQueue::THeld& Held, int32_t Rows) {
  const int32_t Next = Held.Rect.J + Rows;
  Held.Rect.J = Next < Held.Texture.Height ? Next : Next % Held.Texture.Height;
}

// One band's rows [Top, Top + Rows) of one held write that covers what it draws: the pixels
// no later write covers.
void WriteCovering(TOpaqueQueue::THeld& Held, const TSurfaceView& Target, int32_t Top,
                   int32_t Rows, TFillBatch& Batch, uint64_t* Covered, size_t Stride) {
  // Locals for what the loops never change: the pixel stores could alias them.
  uint32_t* const Pixels = Target.Pixels + static_cast<int64_t>(Top) * Target.Pitch;
  const int64_t Pitch = Target.Pitch;
  const TTexelRect R = Held.Rect;
  if (Held.Kind == TOpaqueQueue::TKind::Fills) {
    for (int32_t Row = 0; Row < Rows; ++Row)
      Batch.WriteRow(Top + Row, Covered + static_cast<size_t>(Row) * Stride);
    return;
  }
  if (Held.Kind == TOpaqueQueue::TKind::Fill) {
    const uint32_t Color = Held.Color;
    WriteUncoveredRows(Covered, Stride, Rows, TSpanWords(R.Left, R.Right),
                       [&](int32_t Row, int32_t Begin, int32_t End) {
                         FillPixels(Pixels + Row * Pitch + Begin, End - Begin, Color);
                       });
    return;
  }
  const int32_t TextureWidth = Held.Texture.Width;
  WriteUncoveredRows(Covered, Stride, Rows, TSpanWords(R.Left, R.Right),
                     [&](int32_t Row, int32_t Begin, int32_t End) {
                       CopyWrappedTexels(Pixels + Row * Pitch + Begin, TexelRow(Held, Row),
                                         TextureWidth, TexelColumn(R, Begin, TextureWidth),
                                         End - Begin);
                     });
  MoveOn(Held, Rows);
}

// One band's rows of a shaded sprite, once everything below it is written: the pixels that
// Over (its span's words of each row, as saved when the later writes were done) leaves open.
void WriteShaded(TOpaqueQueue::THeld& Held, const TSurfaceView& Target, int32_t Top,
                 int32_t Rows, const uint64_t* Over) {
  uint32_t* const Pixels = Target.Pixels + static_cast<int64_t>(Top) * Target.Pitch;
  const int64_t Pitch = Target.Pitch;
  const TTexelRect R = Held.Rect;
  const TSpanWords S(R.Left, R.Right);
  const size_t Words = static_cast<size_t>(S.Last - S.First + 1);
  const int32_t TextureWidth = Held.Texture.Width;
  for (int32_t Row = 0; Row < Rows; ++Row, Over += Words) {
    uint32_t* const Dst = Pixels + Row * Pitch;
    const uint32_t* const Source = TexelRow(Held, Row);
    auto Shade = [&](int32_t Begin, int32_t End) {
      ShadeAlignedRun(Held.State, Held.Color, Dst + Begin, Source, TextureWidth,
                      TexelColumn(R, Begin, TextureWidth), End - Begin);
    };
    TBitRuns Runs;
    for (int32_t Word = S.First; Word <= S.Last; ++Word)
      Runs.Feed(S.Of(Word) & ~Over[Word - S.First], Word * 64, Shade);
    Runs.Finish(R.Right, Shade);
  }
  MoveOn(Held, Rows);
}

// Scratch of the band write-out.
struct TBandScratch {
  std::vector<uint32_t>& Active;
  std::vector<uint64_t>& Covered;
  std::vector<uint32_t>& Shaded;
  std::vector<uint64_t>& ShadedCover;
};

// The rows from top to bottom in bands that the same writes cover, each band's writes from
// the latest to the earliest: every pixel is written once, and the band's rows stay in
// cache while its writes go over them. A shaded sprite reads what lies below, so it is
// written after the band's earlier writes, where no later write covers it. Built per vector
// width for the copies, which are bound by their loads and stores.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "default"), flatten))
#endif
void WriteBands(const TSurfaceView& Target, std::vector<TOpaqueQueue::THeld>& Held,
                std::span<const uint32_t> ByTop, TFillBatch& Batch, const TBandScratch& Scratch) {
  std::vector<uint32_t>& Active = Scratch.Active;
  const size_t Stride = static_cast<size_t>(TFillBatch::WordsPerRow(Target.Width));
  size_t Next = 0;  // into ByTop
  Active.clear();
  int32_t Row = Held[ByTop[0]].Rect.Top;
  while (!Active.empty() || Next < ByTop.size()) {
    if (Active.empty()) Row = std::max(Row, Held[ByTop[Next]].Rect.Top);
    // Writes that start on this row join, keeping the latest first.
    for (; Next < ByTop.size() && Held[ByTop[Next]].Rect.Top == Row; ++Next)
      Active.insert(std::upper_bound(Active.begin(), Active.end(), ByTop[Next], std::greater<>()),
                    ByTop[Next]);
    // Rows up to the next join or leave see the same writes.
    int32_t BandEnd = Next < ByTop.size() ? Held[ByTop[Next]].Rect.Top : Target.Height;
    for (const uint32_t Index : Active) BandEnd = std::min(BandEnd, Held[Index].Rect.Bottom);
    const int32_t Rows = BandEnd - Row;
    uint64_t* const Covered = Scratch.Covered.data();
    std::fill(Covered, Covered + static_cast<size_t>(Rows) * Stride, uint64_t{0});
    Scratch.Shaded.clear();
    Scratch.ShadedCover.clear();
    for (const uint32_t Index : Active) {
      TOpaqueQueue::THeld& Write = Held[Index];
      if (Write.Kind != TOpaqueQueue::TKind::Shade) {
        WriteCovering(Write, Target, Row, Rows, Batch, Covered, Stride);
        continue;
      }
      // What covers the sprite is known now; what lies below it is not written yet.
      const TSpanWords S(Write.Rect.Left, Write.Rect.Right);
      for (int32_t BandRow = 0; BandRow < Rows; ++BandRow) {
        const uint64_t* Words = Covered + static_cast<size_t>(BandRow) * Stride;
        Scratch.ShadedCover.insert(Scratch.ShadedCover.end(), Words + S.First, Words + S.Last + 1);
      }
      Scratch.Shaded.push_back(Index);
    }
    // The shaded sprites in drawing order, the earliest (found last) first.
    size_t Saved = Scratch.ShadedCover.size();
    for (size_t Index = Scratch.Shaded.size(); Index-- > 0;) {
      TOpaqueQueue::THeld& Write = Held[Scratch.Shaded[Index]];
      const TSpanWords S(Write.Rect.Left, Write.Rect.Right);
      Saved -= static_cast<size_t>(S.Last - S.First + 1) * static_cast<size_t>(Rows);
      WriteShaded(Write, Target, Row, Rows, Scratch.ShadedCover.data() + Saved);
    }
    Row = BandEnd;
    std::erase_if(Active, [&](uint32_t Index) { return Held[Index].Rect.Bottom == Row; });
  }
}

}  // namespace

void TOpaqueQueue::Prepare(const TSurfaceView& Target) {
  if (!FHeld.empty() && (!IsSameView(Target, FTarget) || FHeld.size() >= MaxHeld)) Flush();
  FTarget = Target;
}

void TOpaqueQueue::HoldFill(const TSurfaceView& Target, int32_t Left, int32_t Top,
                            int32_t Right, int32_t Bottom, uint32_t Color) {
  Prepare(Target);
  FHeld.push_back(THeld{TKind::Fill, Color, TTexelRect{Left, Top, Right, Bottom, 0, 0}, {}, {}});
}

void TOpaqueQueue::HoldSprite(const TSurfaceView& Target, const TTexelView& Texture,
                              const TPipelineState& State, const TAlignedSprite& Sprite) {
  Prepare(Target);
  FHeld.push_back(THeld{Sprite.Copies ? TKind::Copy : TKind::Shade, Sprite.Diffuse, Sprite.Rect,
                        Texture, State});
}

TFillBatch& TOpaqueQueue::FillsOf(const TSurfaceView& Target, uint32_t Color) {
  if (!FHeld.empty() && FHeld.back().Kind == TKind::Fills && FHeld.back().Color == Color &&
      IsSameView(Target, FTarget))
    return FBatch;
  // The batch is held at one place in the order: a second one needs the first written.
  const bool BatchHeld = std::any_of(FHeld.begin(), FHeld.end(),
                                     [](const THeld& Held) { return Held.Kind == TKind::Fills; });
  if (BatchHeld) Flush();
  Prepare(Target);
  FHeld.push_back(THeld{TKind::Fills, Color, {}, {}, {}});
  return FBatch;
}

void TOpaqueQueue::Flush() {
  if (FHeld.empty()) return;
  // The batch alone: nothing lies over it.
  if (FHeld.size() == 1 && FHeld.front().Kind == TKind::Fills) {
    FBatch.Flush();
    FHeld.clear();
    return;
  }
  // The batch's place covers its rows; an empty batch covers none.
  for (THeld& Held : FHeld)
    if (Held.Kind == TKind::Fills)
      Held.Rect = FBatch.IsPending()
                      ? TTexelRect{0, FBatch.FirstRow(), FTarget.Width, FBatch.EndRow(), 0, 0}
                      : TTexelRect{0, 0, 0, 0, 0, 0};
  // By first row, a counting sort: the held writes come in drawing order, which keeps the
  // order among writes of one row.
  const int32_t Height = FTarget.Height;
  FRowStarts.assign(static_cast<size_t>(Height) + 1, 0);
  for (const THeld& Held : FHeld)
    if (Held.Rect.Top < Held.Rect.Bottom) ++FRowStarts[static_cast<size_t>(Held.Rect.Top) + 1];
  for (int32_t Row = 0; Row < Height; ++Row)
    FRowStarts[static_cast<size_t>(Row) + 1] += FRowStarts[static_cast<size_t>(Row)];
  FByTop.resize(FRowStarts[static_cast<size_t>(Height)]);
  for (uint32_t Index = 0; Index < FHeld.size(); ++Index) {
    const TTexelRect& Rect = FHeld[Index].Rect;
    if (Rect.Top < Rect.Bottom) FByTop[FRowStarts[static_cast<size_t>(Rect.Top)]++] = Index;
  }
  FCovered.resize(static_cast<size_t>(TFillBatch::WordsPerRow(FTarget.Width)) *
                  static_cast<size_t>(Height));
  if (!FByTop.empty())
    WriteBands(FTarget, FHeld, FByTop, FBatch,
               TBandScratch{FActive, FCovered, FShaded, FShadedCover});
  FBatch.EndWrite();
  FHeld.clear();
}

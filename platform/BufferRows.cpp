// Two buffers' contents as copies of the frames written into them.
#include "platform/BufferRows.h"

#include <algorithm>
#include <new>

// The copies' pixels and the FShown index stay as they were. Clearing the flags is enough, since
// Plan reads neither until a flag vouches for it again.
void TBufferRows::Reset() {
  for (THeld& Held : FHeld) {
    Held.Valid = false;
    Held.Drawn = false;
  }
  FShownKnown = false;
}

void TBufferRows::ForgetShown() { FShownKnown = false; }

bool TBufferRows::Holds(size_t Index, size_t Size, const TFrameRect& Place) const {
  const THeld& Held = FHeld[Index];
  return Held.Valid && Held.Place == Place && Held.Pixels.size() == Size;
}

TBufferPlan TBufferRows::Plan(size_t Index, std::span<const uint32_t> Frame, int32_t Width,
                              int32_t Height, const TFrameRect& Place) const {
  TBufferPlan Plan;
  if (Index >= Count || Width <= 0 || Height <= 0) return Plan;
  const size_t Size = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  // Say buffer 0 holds frame 1 while buffer 1 shows frame 2. For frame 3 into buffer 0, Write
  // compares frames 1 and 3, and Damage compares 2 and 3.
  Plan.Write = Holds(Index, Size, Place)
                   ? ChangedBands(FHeld[Index].Pixels, Frame, Width, Width, Height, FMinGap)
                   : WholeBand(Height);
  Plan.Border = FHeld[Index].Drawn && FHeld[Index].DrawnPlace != Place;
  // Against the frame on show, which is the buffer written now when the compositor has
  // already let go of the one it shows.
  Plan.DamageAll = Plan.Border || !FShownKnown || !Holds(FShown, Size, Place);
  // When Index is also FShown, NoteWritten overwrites the very copy compared here, so planning has
  // to come before it.
  if (!Plan.DamageAll)
    Plan.Damage = ChangedBands(FHeld[FShown].Pixels, Frame, Width, Width, Height, FMinGap);
  return Plan;
}

bool TBufferRows::NoteWritten(size_t Index, std::span<const uint32_t> Frame, int32_t Width,
                              int32_t Height, const TFrameRect& Place, const TRowBands& Rows) {
  if (Index >= Count || Width <= 0 || Height <= 0) return false;
  THeld& Held = FHeld[Index];
  // Set ahead of the checks that can fail: the buffer was drawn on even if no copy is kept, and a
  // later frame placed elsewhere still needs its border.
  Held.Drawn = true;
  Held.DrawnPlace = Place;
  const size_t Size = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  // Read before Valid is cleared and Pixels resized, because Holds tests both.
  const bool Kept = Holds(Index, Size, Place);
  // Stays false through every early return below, so a half-copied frame is not compared with and
  // the next Plan writes all rows.
  Held.Valid = false;
  if (Frame.size() < Size) return false;
  try {
    Held.Pixels.resize(Size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Unless the copy was kept for this place, every row is copied: the plan wrote them all.
  const TRowBands Copied = Kept ? Rows : WholeBand(Height);
  for (const TRowBand& Band : Copied.View()) {
    // Subtracting avoids the overflow First + Count could meet. With Height 480 and First 470, a
    // Count of 11 exceeds 10 and is refused.
    if (Band.First < 0 || Band.Count <= 0 || Band.Count > Height - Band.First) return false;
    const size_t From = static_cast<size_t>(Band.First) * static_cast<size_t>(Width);
    std::copy_n(Frame.begin() + static_cast<ptrdiff_t>(From),
                static_cast<size_t>(Band.Count) * static_cast<size_t>(Width),
                Held.Pixels.begin() + static_cast<ptrdiff_t>(From));
  }
  Held.Valid = true;
  Held.Place = Place;
  return true;
}

void TBufferRows::NoteUntracked(size_t Index, const TFrameRect& Place) {
  if (Index >= Count) return;
  FHeld[Index].Valid = false;
  FHeld[Index].Drawn = true;
  FHeld[Index].DrawnPlace = Place;
}

void TBufferRows::NoteShown(size_t Index) {
  if (Index >= Count) return;
  FShown = Index;
  FShownKnown = true;
}

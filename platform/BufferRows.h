// What each of two buffers shown in turn holds of the frame, so that a new frame writes into a
// buffer only the rows it lacks and asks the compositor to read again only the rows it shows
// otherwise. The two differ: the buffer written now was shown two frames ago, not one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ChangedRows.h"
#include "platform/FrameFit.h"

// A frame into buffer Index: Write and Damage are frame rows (the caller scales them).
struct TBufferPlan {
  TRowBands Write;
  // Black goes around the frame's place first: the buffer holds a frame elsewhere.
  bool Border = false;
  // The whole buffer is to be read again; otherwise Damage says which rows, and none means the
  // compositor shows this frame already.
  bool DamageAll = false;
  TRowBands Damage;
};

class TBufferRows {
public:
  static constexpr size_t Count = 2;

  // Bands apart only across MinGap unchanged rows or more (ChangedBands).
  explicit TBufferRows(int32_t MinGap) : FMinGap(MinGap) {}

  // New buffers: black all over, none shown.
  void Reset();
  // What the compositor shows is not known any more (the surface was unmapped).
  void ForgetShown();
  // Frame (Width x Height, packed) put at Place into buffer Index. Called before the buffer
  // is written.
  TBufferPlan Plan(size_t Index, std::span<const uint32_t> Frame, int32_t Width, int32_t Height,
                   const TFrameRect& Place) const;
  // The plan's rows of Frame were written into buffer Index at Place (and the black around it
  // when the plan asked): the buffer holds the whole frame now. False, with the buffer known
  // as holding nothing, when there is no memory to note it.
  bool NoteWritten(size_t Index, std::span<const uint32_t> Frame, int32_t Width,
                   int32_t Height, const TFrameRect& Place, const TRowBands& Rows);
  // Buffer Index was drawn whole another way (black around Place, the frame filtered into
  // it): its pixels are not the frame's to compare with.
  void NoteUntracked(size_t Index, const TFrameRect& Place);
  // Buffer Index is what the compositor shows now.
  void NoteShown(size_t Index);

private:
  struct THeld {
    std::vector<uint32_t> Pixels;
    bool Valid = false;  // Pixels is the frame the buffer holds, at Place
    TFrameRect Place;
    bool Drawn = false;  // something was drawn at DrawnPlace; false: black all over
    TFrameRect DrawnPlace;
  };
  // Whether buffer Index holds a frame of this size at Place that can be compared with.
  bool Holds(size_t Index, size_t Size, const TFrameRect& Place) const;

  int32_t FMinGap;
  std::array<THeld, Count> FHeld;
  bool FShownKnown = false;
  size_t FShown = 0;
};

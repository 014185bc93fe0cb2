// The rows a new frame changes against the frame a window shows: only they need sending again.
#pragma once

#include <cstdint>
#include <span>

// Rows First up to First + Count - 1; Count 0 when nothing changed.
struct TRowBand {
  int32_t First = 0;
  int32_t Count = 0;

  friend bool operator==(const TRowBand&, const TRowBand&) = default;
};

// The one band from the first row in which Before and After differ to the last (both Width x
// Height pixels, Pitch apart; pixels between Width and Pitch are not compared). One band, not
// each run of changed rows: the rows between are cheap to send beside a put's own cost, and
// finding the ends takes only the rows outside them. The whole frame when a span is too small
// for the sizes given, so that a caller's mistake shows too much, never too little; nothing
// when a size is not positive.
TRowBand ChangedRows(std::span<const uint32_t> Before, std::span<const uint32_t> After,
                     int32_t Pitch, int32_t Width, int32_t Height);

// The rows, and the rects, a new frame changes against the frame a window shows: only they
// need sending again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/FrameFit.h"

// Rows First up to First + Count - 1.
struct TRowBand {
  int32_t First = 0;
  int32_t Count = 0;

  friend bool operator==(const TRowBand&, const TRowBand&) = default;
};

// At most this many bands a frame: each is a put of its own.
inline constexpr size_t MaxRowBands = 8;

struct TRowBands {
  std::array<TRowBand, MaxRowBands> Bands{};
  size_t Count = 0;

  std::span<const TRowBand> View() const { return {Bands.data(), Count}; }
};

// Rows 0 up to Height - 1 as one band: the whole frame sent.
TRowBands WholeBand(int32_t Height);

// Bands of frame rows as the rows of a target the frame is enlarged Scale times into, its top
// at Top.
TRowBands ScaledBands(TRowBands Rows, int32_t Scale, int32_t Top);

// The rows in which Before and After differ (both Width x Height pixels, Pitch apart; pixels
// between Width and Pitch are not compared), as bands top first, each from a changed row to a
// changed row. Bands are apart only across MinGap or more unchanged rows (below 1 counts as
// 1): fewer cost less to send than a put more. Past MaxRowBands bands the last reaches to the
// last changed row. The whole frame as one band when a span is too small for the sizes
// given, so that a caller's mistake shows too much, never too little; nothing when a size is
// not positive.
TRowBands ChangedBands(std::span<const uint32_t> Before, std::span<const uint32_t> After,
                       int32_t Pitch, int32_t Width, int32_t Height, int32_t MinGap);

// At most this many rects a frame: each is a put of its own.
inline constexpr size_t MaxChangedRects = 32;

struct TChangedRects {
  std::array<TFrameRect, MaxChangedRects> Rects{};
  size_t Count = 0;

  std::span<const TFrameRect> View() const { return {Rects.data(), Count}; }
};

// The whole Width x Height frame as one rect.
TChangedRects WholeRect(int32_t Width, int32_t Height);

// Rects of frame pixels as the rects of a target the frame is enlarged Scale times into.
TChangedRects ScaledRects(TChangedRects Rects, int32_t Scale);

// The pixels in which Before and After differ (as for ChangedBands), bounded a strip at a
// time: the frame is cut into strips of StripRows rows from the top (more when the frame has
// more strips than MaxChangedRects), and each strip with a change gets the smallest rect that
// holds its changed pixels, top first. A walking player changes short runs of most rows, so
// these cover a fraction of what whole changed rows would. The whole frame as one rect when a
// span is too small for the sizes given; nothing when a size is not positive.
TChangedRects ChangedRects(std::span<const uint32_t> Before, std::span<const uint32_t> After,
                           int32_t Pitch, int32_t Width, int32_t Height, int32_t StripRows);

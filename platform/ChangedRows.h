// The rows a new frame changes against the frame a window shows: only they need sending again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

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

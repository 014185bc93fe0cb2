// Writes held back and done at the end, each pixel written once: a frame clears the target,
// lays floor tiles, covers most of them with shadow and puts walls and figures on top, and
// done in order most pixels would be written two or three times.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/soft3d/AlignedSprite.h"
#include "platform/soft3d/FillBatch.h"
#include "platform/soft3d/PipelineState.h"
#include "platform/soft3d/Surface.h"

class TOpaqueQueue {
public:
  // Holds a fill of the rectangle (already clipped to Target) with Color.
  void HoldFill(const TSurfaceView& Target, int32_t Left, int32_t Top, int32_t Right,
                int32_t Bottom, uint32_t Color);
  // Holds a recognised sprite that Draws. Its texels must stay unchanged until the next
  // Flush.
  void HoldSprite(const TSurfaceView& Target, const TTexelView& Texture,
                  const TPipelineState& State, const TAlignedSprite& Sprite);
  // The batch that merges the next opaque fills of Color into Target, on top of everything
  // held. Add to it at once.
  TFillBatch& FillsOf(const TSurfaceView& Target, uint32_t Color);
  // Writes everything held; call before anything else reads or writes the target, or the
  // texels of a held sprite change.
  void Flush();

  // Fill, Copy and Fills write every pixel they cover; Shade (a sprite that blends, tests
  // or modulates) reads what lies below.
  enum class TKind : uint8_t { Fill, Copy, Shade, Fills };
  struct THeld {
    TKind Kind;
    uint32_t Color;   // of a fill; the diffuse colour of a sprite
    TTexelRect Rect;  // a sprite's J moves on as its rows are written
    TTexelView Texture;
    TPipelineState State;
  };

private:
  // Makes room for one more held write into Target.
  void Prepare(const TSurfaceView& Target);

  TSurfaceView FTarget;
  std::vector<THeld> FHeld;
  TFillBatch FBatch;  // the one merged batch, at its place among FHeld as TKind::Fills
  // Scratch for the write-out: the writes by first row, those covering the current band
  // of rows (latest first), the band's coverage, and the shaded sprites waiting for what
  // lies below them with the coverage over them.
  std::vector<uint32_t> FByTop;
  std::vector<uint32_t> FRowStarts;
  std::vector<uint32_t> FActive;
  std::vector<uint64_t> FCovered;
  std::vector<uint32_t> FShaded;
  std::vector<uint64_t> FShadedCover;
};

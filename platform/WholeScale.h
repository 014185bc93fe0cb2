// A frame enlarged by a whole number, every pixel a Scale x Scale square: what the nearest
// rule gives at a whole scale, done as pixel runs and whole-row copies.
#pragma once

#include <cstdint>
#include <span>

// Writes Source (Width x Height pixels, SourcePitch apart) into Target (TargetPitch apart) at
// Scale times its size: target pixel (x, y) is source pixel (x / Scale, y / Scale). False,
// with nothing written, when a size is not positive, a pitch is too short, Scale is outside
// 1..64, or either span is too small for what it must hold.
bool ScaleWhole(std::span<const uint32_t> Source, int32_t SourcePitch, int32_t Width,
                int32_t Height, int32_t Scale, std::span<uint32_t> Target, int32_t TargetPitch);

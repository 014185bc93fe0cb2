// The flexible vertex formats the renderer reads: pre-transformed positions with an optional
// diffuse colour and an optional 2-D texture coordinate (0x004, 0x044, 0x104, 0x144).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/D3D9Api.h"

struct TVertexLayout {
  uint32_t Stride = 0;
  bool HasDiffuse = false;
  bool HasTexCoord = false;
  uint32_t DiffuseOffset = 0;
  uint32_t TexCoordOffset = 0;
};

// One vertex as the rasteriser takes it. A missing diffuse reads as opaque white and a
// missing texture coordinate as (0, 0), as Direct3D 9 gives them.
struct TDrawVertex {
  float X = 0.0f;
  float Y = 0.0f;
  float U = 0.0f;
  float V = 0.0f;
  uint32_t Color = 0xFFFFFFFFu;
};

// Nothing for a format outside the supported set.
std::optional<TVertexLayout> DescribeVertexFormat(DWORD FVF);

// Reads one vertex from Data, which holds at least Layout.Stride bytes. Inline, and through
// scalars: fields stored one by one into a struct that is then copied as a whole are read
// back by one wide load, which stalls on the narrow stores.
inline TDrawVertex ReadVertex(const std::byte* Data, const TVertexLayout& Layout) {
  // The caller's bytes carry no alignment promise: every field is copied out.
  float X = 0.0f, Y = 0.0f, U = 0.0f, V = 0.0f;
  uint32_t Color = 0xFFFFFFFFu;
  std::memcpy(&X, Data, sizeof(float));
  std::memcpy(&Y, Data + sizeof(float), sizeof(float));
  if (Layout.HasDiffuse) std::memcpy(&Color, Data + Layout.DiffuseOffset, sizeof(uint32_t));
  if (Layout.HasTexCoord) {
    std::memcpy(&U, Data + Layout.TexCoordOffset, sizeof(float));
    std::memcpy(&V, Data + Layout.TexCoordOffset + sizeof(float), sizeof(float));
  }
  return TDrawVertex{X, Y, U, V, Color};
}

// Decoding of the supported flexible vertex formats.
#include "platform/soft3d/VertexFormat.h"

#include <cstring>

namespace {
// x, y, z and rhw, four floats.
constexpr uint32_t PositionSize = 16;
constexpr uint32_t DiffuseSize = 4;
constexpr uint32_t TexCoordSize = 8;
}  // namespace

std::optional<TVertexLayout> DescribeVertexFormat(DWORD FVF) {
  // One bit outside the set rejects the format, since an unknown field would shift the offsets.
  if ((FVF & ~(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0) return std::nullopt;
  if ((FVF & D3DFVF_XYZRHW) == 0) return std::nullopt;
  TVertexLayout Layout;
  Layout.Stride = PositionSize;
  if ((FVF & D3DFVF_DIFFUSE) != 0) {
    Layout.HasDiffuse = true;
    // Stride doubles as the running offset, so fields are added in memory order: 0x144 puts
    // diffuse at 16, the texture coordinate at 20 and ends at 28.
    Layout.DiffuseOffset = Layout.Stride;
    Layout.Stride += DiffuseSize;
  }
  if ((FVF & D3DFVF_TEX1) != 0) {
    Layout.HasTexCoord = true;
    Layout.TexCoordOffset = Layout.Stride;
    Layout.Stride += TexCoordSize;
  }
  return Layout;
}

TDrawVertex ReadVertex(const std::byte* Data, const TVertexLayout& Layout) {
  // The caller's bytes carry no alignment promise: every field is copied out.
  TDrawVertex Vertex;
  std::memcpy(&Vertex.X, Data, sizeof(float));
  std::memcpy(&Vertex.Y, Data + sizeof(float), sizeof(float));
  if (Layout.HasDiffuse) std::memcpy(&Vertex.Color, Data + Layout.DiffuseOffset, sizeof(uint32_t));
  if (Layout.HasTexCoord) {
    std::memcpy(&Vertex.U, Data + Layout.TexCoordOffset, sizeof(float));
    std::memcpy(&Vertex.V, Data + Layout.TexCoordOffset + sizeof(float), sizeof(float));
  }
  return Vertex;
}

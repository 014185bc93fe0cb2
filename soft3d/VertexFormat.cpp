// Decoding of the supported flexible vertex formats.
#include "soft3d/VertexFormat.h"

#include <cstring>

namespace {
// x, y, z and rhw, four floats.
constexpr uint32_t PositionSize = 16;
constexpr uint32_t DiffuseSize = 4;
constexpr uint32_t TexCoordSize = 8;
}  // namespace

std::optional<TVertexLayout> DescribeVertexFormat(DWORD FVF) {
  // An extra flag could add bytes that the stride below would not count.
  if ((FVF & ~(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1)) != 0) return std::nullopt;
  if ((FVF & D3DFVF_XYZRHW) == 0) return std::nullopt;
  TVertexLayout Layout;
  // Stride doubles as the next field's offset: with both optional fields, diffuse lands at 16, the
  // texture coordinate at 20 and the stride ends at 28.
  Layout.Stride = PositionSize;
  if ((FVF & D3DFVF_DIFFUSE) != 0) {
    Layout.HasDiffuse = true;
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

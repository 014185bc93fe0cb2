// The graphics device over Direct3D 9: set-up for a window, fixed states, frames, drawing
// and textures.
#include "gfx/UD3DDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "gfx/D3DFixedStates.h"
#include "platform/FrameTap.h"
#include "util/FloatQuotient.h"
#include "util/UUtils.h"

namespace {

constexpr UINT SdkVersion = 31;
constexpr DWORD ColorVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;               // 0x44
constexpr DWORD TexVertexFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;                    // 0x104
constexpr DWORD ColorTexVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;  // 0x144
constexpr int32_t MaxPolygonPoints = 100;
constexpr long double DegreesPerRadian = 57.29577951308232L;
constexpr uint32_t OpaqueBlack = 0xFF000000u;

// A flat-coloured pre-transformed vertex for fills.
struct TColorVertex {
  float X, Y, Z, RHW;
  uint32_t Color;
};
static_assert(sizeof(TColorVertex) == 20);
static_assert(sizeof(TTexVertex) == 24);
static_assert(sizeof(TColorTexVertex) == 28);

std::string HexResult(const char* What, HRESULT Result) {
  std::array<char, 96> Text{};
  std::snprintf(Text.data(), Text.size(), "%s failed: 0x%08X", What,
                static_cast<unsigned>(Result));
  return Text.data();
}

// Round to nearest with halves to even, as every rounding of the system; NaN and values
// beyond the 32-bit range cannot come from the angles rounded here, but are kept defined.
int32_t RoundToInt32(long double Value) {
  const long double Rounded = std::nearbyint(Value);
  if (!(Rounded > -2147483648.0L)) return std::numeric_limits<int32_t>::min();
  if (Rounded > 2147483647.0L) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(Rounded);
}

// Whole degrees reduced to 0..359; sine and cosine of whole degrees repeat every 360, so the
// sums with corner directions below stay far from the 32-bit limits.
int32_t NormalizeDegrees(int32_t Angle) {
  const int32_t Rest = Angle % 360;
  return Rest < 0 ? Rest + 360 : Rest;
}

// The sprite rectangle's position, size and texture window, each stored as a 32-bit float.
struct TSpriteFrame {
  float PX, PY, FW, FH, U0, V0, DU, DV;
};

// A texel offset over the texture's size; a texture of no size (refused by the platform)
// gives the infinities or NaN of the division, as before.
float TexCoord(int32_t Offset, int32_t TexSize) {
  if (TexSize == 0) return static_cast<float>(static_cast<long double>(Offset) / TexSize);
  return FloatQuotient(Offset, TexSize);
}

TSpriteFrame MakeSpriteFrame(int32_t X, int32_t Y, const TTextureInfo& Info, int32_t SrcX,
                             int32_t SrcY, int32_t Width, int32_t Height) {
  const int32_t W = Width == 0 ? Info.Width : Width;
  const int32_t H = Height == 0 ? Info.Height : Height;
  // Each value is rounded once, to float. X - 0.5 is exact in double for every 32-bit X.
  TSpriteFrame Frame;
  Frame.PX = static_cast<float>(static_cast<double>(X) - 0.5);
  Frame.PY = static_cast<float>(static_cast<double>(Y) - 0.5);
  Frame.FW = static_cast<float>(W);
  Frame.FH = static_cast<float>(H);
  Frame.U0 = TexCoord(SrcX, Info.TexWidth);
  Frame.V0 = TexCoord(SrcY, Info.TexHeight);
  Frame.DU = TexCoord(W, Info.TexWidth);
  Frame.DV = TexCoord(H, Info.TexHeight);
  return Frame;
}

struct TCorner {
  float X, Y;
};

// Scale percent of a float size, formed at extended precision and stored as a float. At full
// scale that is Size itself: 100 * Size is exact in long double and so is its hundredth, so
// the game's every sprite skips the extended (on wasm32 software) arithmetic.
float ScaleSize(int32_t Scale, float Size) {
  if (Scale == 100) return Size;
  return static_cast<float>(static_cast<long double>(Scale) * Size / 100.0L);
}

// The point at Distance from (PX, PY) in the direction Degrees, counter-clockwise on screen.
TCorner TurnedPoint(float PX, float PY, int32_t Degrees, float Distance) {
  const long double C = CosDeg(Degrees);
  const long double S = SinDeg(Degrees);
  return {static_cast<float>(PX + C * Distance),
          static_cast<float>(PY - S * Distance * RotationYScale)};
}

int32_t WholeDegrees(long double Y, long double X) {
  return RoundToInt32(ArcTan2(Y, X) * DegreesPerRadian);
}

// Corners of DrawSpriteEx: top-left, top-right, bottom-right, bottom-left, turned and scaled.
std::array<TCorner, 4> SpriteCorners(TSpriteFrame Frame, bool Centered, int32_t Angle,
                                     int32_t Scale) {
  float PX = Frame.PX;
  float PY = Frame.PY;
  float FW = Frame.FW;
  float FH = Frame.FH;
  if (Angle == 0) {
    FW = ScaleSize(Scale, FW);
    FH = ScaleSize(Scale, FH);
    if (Centered) {
      PX = PX - FW / 2;
      PY = PY - FH / 2;
    }
    return {TCorner{PX, PY}, TCorner{PX + FW, PY}, TCorner{PX + FW, PY + FH},
            TCorner{PX, PY + FH}};
  }
  const int32_t A = NormalizeDegrees(Angle);
  if (!Centered) {
    // Turning about the top-left corner: the near corners use the exact scaled sides, the far
    // one the rounded diagonal.
    FW = ScaleSize(Scale, FW);
    FH = ScaleSize(Scale, FH);
    const float Diagonal = FSqrt(static_cast<float>(static_cast<long double>(FW) * FW +
                                                    static_cast<long double>(FH) * FH));
    const float R = static_cast<float>(std::nearbyint(Diagonal));
    const int32_t D = WholeDegrees(-static_cast<long double>(FH), FW);
    return {TCorner{PX, PY}, TurnedPoint(PX, PY, A, FW), TurnedPoint(PX, PY, D + A, R),
            TurnedPoint(PX, PY, A - 90, FH)};
  }
  // Turning about the centre: all four corners on one circle at whole-degree directions.
  const float HW = FW / 2;
  const float HH = FH / 2;
  const float HalfDiagonal = FSqrt(static_cast<float>(static_cast<long double>(HW) * HW +
                                                      static_cast<long double>(HH) * HH));
  // The rounded radius times Scale is an integer product; 64 bits keep it exact.
  const int64_t RadiusTimesScale =
      static_cast<int64_t>(RoundToInt32(HalfDiagonal)) * static_cast<int64_t>(Scale);
  const float R = static_cast<float>(static_cast<long double>(RadiusTimesScale) / 100.0L);
  const int32_t D0 = WholeDegrees(HH, -static_cast<long double>(HW));
  const int32_t D1 = WholeDegrees(HH, HW);
  const int32_t D2 = WholeDegrees(-static_cast<long double>(HH), HW);
  const int32_t D3 = WholeDegrees(-static_cast<long double>(HH), -static_cast<long double>(HW));
  return {TurnedPoint(PX, PY, D0 + A, R), TurnedPoint(PX, PY, D1 + A, R),
          TurnedPoint(PX, PY, D2 + A, R), TurnedPoint(PX, PY, D3 + A, R)};
}

// Primitive count of a fan of N vertices, or 0 when N cannot make one.
UINT FanPrimitiveCount(std::size_t VertexCount) {
  if (VertexCount < 3 || VertexCount - 2 > std::numeric_limits<UINT>::max()) return 0;
  return static_cast<UINT>(VertexCount - 2);
}

// ---- WritePixels conversions. Each reads one source pixel at a byte address and yields
// the target pixel; the surface's pixel width decides the target type.

uint32_t ReadLe16(const uint8_t* P) {
  return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8);
}
uint32_t ReadLe32(const uint8_t* P) {
  return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) |
         (static_cast<uint32_t>(P[2]) << 16) | (static_cast<uint32_t>(P[3]) << 24);
}
uint16_t PackR5G6B5(uint32_t C) {
  return static_cast<uint16_t>(((C >> 8) & 0xF800u) | ((C >> 5) & 0x7E0u) | ((C >> 3) & 0x1Fu));
}

struct TPaletteTo32 {
  static constexpr std::ptrdiff_t SourceBytes = 1;
  const uint32_t* Palette;
  uint32_t operator()(const uint8_t* P) const { return Palette[*P]; }
};
struct T15To32 {
  static constexpr std::ptrdiff_t SourceBytes = 2;
  uint32_t operator()(const uint8_t* P) const {
    const uint32_t S = ReadLe16(P);
    return 0xFF000000u | ((S & 0x7C00u) << 9) | ((S & 0x3E0u) << 6) | ((S & 0x1Fu) << 3);
  }
};
struct T16To32 {
  static constexpr std::ptrdiff_t SourceBytes = 2;
  uint32_t operator()(const uint8_t* P) const {
    const uint32_t S = ReadLe16(P);
    return 0xFF000000u | ((S & 0xF800u) << 8) | ((S & 0x7E0u) << 5) | ((S & 0x1Fu) << 3);
  }
};
struct T24To32 {
  static constexpr std::ptrdiff_t SourceBytes = 3;
  uint32_t operator()(const uint8_t* P) const {
    return 0xFF000000u | (static_cast<uint32_t>(P[2]) << 16) |
           (static_cast<uint32_t>(P[1]) << 8) | P[0];
  }
};
struct T32To32 {
  static constexpr std::ptrdiff_t SourceBytes = 4;
  uint32_t operator()(const uint8_t* P) const { return ReadLe32(P); }
};
struct TPaletteTo16 {
  static constexpr std::ptrdiff_t SourceBytes = 1;
  const uint32_t* Palette;
  uint16_t operator()(const uint8_t* P) const { return PackR5G6B5(Palette[*P]); }
};
struct T15To16 {
  static constexpr std::ptrdiff_t SourceBytes = 2;
  uint16_t operator()(const uint8_t* P) const {
    const uint32_t S = ReadLe16(P);
    return static_cast<uint16_t>(((S << 1) & 0xFFC0u) | (S & 0x1Fu));
  }
};
struct T32To16 {
  static constexpr std::ptrdiff_t SourceBytes = 4;
  uint16_t operator()(const uint8_t* P) const { return PackR5G6B5(ReadLe32(P)); }
};

struct TPixelRows {
  const uint8_t* Source;
  std::ptrdiff_t SourcePitch;
  uint8_t* Target;
  std::ptrdiff_t TargetPitch;
  int32_t Width;
  int32_t Height;
};

// One pass per row, pointers stepped per pixel; the conversion is a template argument so
// that it is chosen once per call, not per pixel. Targets are written through memcpy because
// the surface is raw bytes of unknown alignment.
template <class TConvert>
void ConvertRows(const TPixelRows& Rows, TConvert Convert) {
  using TTarget = decltype(Convert(Rows.Source));
  for (int32_t Row = 0; Row < Rows.Height; ++Row) {
    const uint8_t* Source = Rows.Source + Row * Rows.SourcePitch;
    uint8_t* Target = Rows.Target + Row * Rows.TargetPitch;
    for (int32_t Column = 0; Column < Rows.Width; ++Column) {
      const TTarget Pixel = Convert(Source);
      std::memcpy(Target, &Pixel, sizeof(Pixel));
      Source += TConvert::SourceBytes;
      Target += sizeof(Pixel);
    }
  }
}

// Returns false when the combination of surface format and source depth writes nothing.
bool ConvertPixels(uint32_t Format, int32_t BitsPerPixel, const uint32_t* Palette,
                   const TPixelRows& Rows) {
  const bool Surface32 = Format == D3DFMT_A8R8G8B8 || Format == D3DFMT_X8R8G8B8;
  const bool Surface16 =
      Format == D3DFMT_R5G6B5 || Format == D3DFMT_X1R5G5B5 || Format == D3DFMT_A1R5G5B5;
  if (Surface32) {
    switch (BitsPerPixel) {
      case 8:
        if (Palette == nullptr) return false;
        ConvertRows(Rows, TPaletteTo32{Palette});
        return true;
      case 15: ConvertRows(Rows, T15To32{}); return true;
      case 16: ConvertRows(Rows, T16To32{}); return true;
      case 24: ConvertRows(Rows, T24To32{}); return true;
      case 32: ConvertRows(Rows, T32To32{}); return true;
      default: return false;
    }
  }
  if (Surface16) {
    switch (BitsPerPixel) {
      case 8:
        if (Palette == nullptr) return false;
        ConvertRows(Rows, TPaletteTo16{Palette});
        return true;
      case 15: ConvertRows(Rows, T15To16{}); return true;
      case 32: ConvertRows(Rows, T32To16{}); return true;
      default: return false;
    }
  }
  return false;
}

}  // namespace

void FitWindowToClient(HWND Window, int32_t Width, int32_t Height) {
  WINDOWINFO Info{};
  Info.cbSize = sizeof(WINDOWINFO);
  if (!GetWindowInfo(Window, &Info)) return;
  RECT Rect{0, 0, Width, Height};
  if (!AdjustWindowRect(&Rect, Info.dwStyle, GetMenu(Window) != nullptr ? 1 : 0)) return;
  MoveWindow(Window, Info.rcWindow.left, Info.rcWindow.top, Rect.right - Rect.left,
             Rect.bottom - Rect.top, 1);
}

TD3DDevice::TD3DDevice(HWND Handle) : FHandle(Handle) {}

TD3DDevice::~TD3DDevice() = default;

void TD3DDevice::Shutdown() {
  FDevice = nullptr;
  FD3D = nullptr;
}

bool TD3DDevice::Initialize(int32_t Width, int32_t Height, int32_t BitsPerPixel,
                            bool Fullscreen) {
  FLastError.clear();
  FD3D = TComPtr<IDirect3D9>::Attach(Direct3DCreate9(SdkVersion));
  if (!FD3D) {
    FLastError = "Direct3DCreate9 returned null";
    return false;
  }
  if (!Fullscreen) FitWindowToClient(FHandle, Width, Height);
  const D3DFORMAT Format = ChooseBackBufferFormat(BitsPerPixel, Fullscreen);
  FDevice = CreateD3DDevice(FHandle, Width, Height, Format, Fullscreen);
  if (!FDevice) return false;
  FDevice->GetDeviceCaps(&FCaps);
  FDevice->GetDisplayMode(0, &FDisplayMode);
  SetFixedStates(*FDevice.Get());
  Clear(OpaqueBlack);
  Present();
  return true;
}

D3DFORMAT TD3DDevice::ChooseBackBufferFormat(int32_t BitsPerPixel, bool Fullscreen) {
  if (!Fullscreen) return D3DFMT_UNKNOWN;
  std::array<D3DFORMAT, 2> Candidates{};
  if (BitsPerPixel == 16) {
    Candidates = {D3DFMT_A1R5G5B5, D3DFMT_R5G6B5};
  } else if (BitsPerPixel == 32) {
    Candidates = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};
  } else {
    return D3DFMT_UNKNOWN;
  }
  for (const D3DFORMAT Format : Candidates) {
    if (FD3D->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Format, Format, 0) >= 0) {
      return Format;
    }
  }
  return D3DFMT_UNKNOWN;
}

TComPtr<IDirect3DDevice9> TD3DDevice::CreateD3DDevice(HWND Window, int32_t Width,
                                                      int32_t Height, D3DFORMAT Format,
                                                      bool Fullscreen) {
  // Without a format of its own the device can only share the desktop's, in a window.
  const bool Windowed = Format == D3DFMT_UNKNOWN || !Fullscreen;
  D3DPRESENT_PARAMETERS Params{};
  Params.BackBufferWidth = static_cast<UINT>(Width);
  Params.BackBufferHeight = static_cast<UINT>(Height);
  Params.BackBufferFormat = Format;
  Params.BackBufferCount = 1;
  Params.MultiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(0);
  Params.MultiSampleQuality = 0;
  Params.SwapEffect = D3DSWAPEFFECT_DISCARD;
  Params.hDeviceWindow = nullptr;
  Params.Windowed = Windowed ? 1 : 0;
  Params.EnableAutoDepthStencil = 0;
  Params.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  Params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  Params.FullScreen_RefreshRateInHz = 0;
  Params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  TComPtr<IDirect3DDevice9> Device;
  const HRESULT Result =
      FD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Window,
                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &Params,
                         Device.ReleaseAndGetAddressOf());
  if (Result < 0) {
    FLastError = HexResult("CreateDevice", Result);
    return nullptr;
  }
  if (!Device) FLastError = "CreateDevice returned no device";
  return Device;
}

void TD3DDevice::SetBlendMode(TBlendMode Mode) {
  if (!FDevice || Mode == FBlendMode) return;
  FDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, Mode == bmAlphaBlend ? 1 : 0);
  FDevice->SetRenderState(D3DRS_ALPHATESTENABLE, Mode == bmAlphaTest ? 1 : 0);
  FBlendMode = Mode;
}

void TD3DDevice::SetCentered(bool Value) { FCentered = Value; }

bool TD3DDevice::Clear(uint32_t Color) {
  if (!FDevice) return false;
  return FDevice->Clear(0, nullptr, D3DCLEAR_TARGET, Color, 1.0f, 0) == D3D_OK;
}

bool TD3DDevice::ClearRect(uint32_t Color, int32_t X, int32_t Y, int32_t Width,
                           int32_t Height) {
  if (!FDevice) return false;
  // The far edges are formed in 64 bits and held to the 32-bit range, so huge sizes clip.
  const auto FarEdge = [](int32_t Start, int32_t Size) {
    const int64_t Edge = static_cast<int64_t>(Start) + Size;
    return static_cast<LONG>(std::clamp<int64_t>(Edge, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
  };
  const D3DRECT Rect{X, Y, FarEdge(X, Width), FarEdge(Y, Height)};
  return FDevice->Clear(1, &Rect, D3DCLEAR_TARGET, Color, 1.0f, 0) == D3D_OK;
}

bool TD3DDevice::BeginScene() { return FDevice && FDevice->BeginScene() == D3D_OK; }

bool TD3DDevice::EndScene() { return FDevice && FDevice->EndScene() == D3D_OK; }

bool TD3DDevice::Present() {
  if (!FDevice) return false;
  TapFrameBeforePresent(*FDevice.Get(), FHandle);
  HRESULT Result = D3D_OK;
  if (PresentFitted(*FDevice.Get(), FHandle, Result)) return Result == D3D_OK;
  return FDevice->Present(nullptr, nullptr, FHandle, nullptr) == D3D_OK;
}

void TD3DDevice::BindTexture(DWORD Stage, IDirect3DBaseTexture9* Texture) {
  if (Texture == FLastTexture.Get()) return;
  FDevice->SetTexture(Stage, Texture);
  FLastTexture = TComPtr<IDirect3DBaseTexture9>::Share(Texture);
}

bool TD3DDevice::FillPolygon(uint32_t Color, std::span<const TFloatPoint> Points,
                             int32_t Count) {
  // A fan needs three points; the vertex array holds 100; and only the points given exist.
  if (!FDevice || Count < 3 || Count > MaxPolygonPoints ||
      static_cast<std::size_t>(Count) > Points.size()) {
    return false;
  }
  std::array<TColorVertex, MaxPolygonPoints> Vertices;
  for (int32_t I = 0; I < Count; ++I) {
    const TFloatPoint& Point = Points[static_cast<std::size_t>(I)];
    Vertices[static_cast<std::size_t>(I)] = TColorVertex{Point.X, Point.Y, 0.5f, 1.0f, Color};
  }
  BindTexture(0, nullptr);
  FDevice->SetFVF(ColorVertexFormat);
  return FDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, static_cast<UINT>(Count - 2),
                                  Vertices.data(), sizeof(TColorVertex)) == D3D_OK;
}

bool TD3DDevice::DrawVertices(const TTextureInfo* Info, std::span<const TTexVertex> Vertices) {
  const UINT Primitives = FanPrimitiveCount(Vertices.size());
  if (!FDevice || Info == nullptr || Primitives == 0) return false;
  BindTexture(0, Info->Texture.Get());
  FDevice->SetFVF(TexVertexFormat);
  FDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, Primitives, Vertices.data(), sizeof(TTexVertex));
  return true;
}

bool TD3DDevice::DrawColoredVertices(const TTextureInfo* Info,
                                     std::span<const TColorTexVertex> Vertices) {
  const UINT Primitives = FanPrimitiveCount(Vertices.size());
  if (!FDevice || Info == nullptr || Primitives == 0) return false;
  BindTexture(0, Info->Texture.Get());
  FDevice->SetFVF(ColorTexVertexFormat);
  FDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, Primitives, Vertices.data(),
                           sizeof(TColorTexVertex));
  return true;
}

bool TD3DDevice::DrawSprite(int32_t X, int32_t Y, const TTextureInfo* Info, int32_t SrcX,
                            int32_t SrcY, int32_t Width, int32_t Height) {
  if (!FDevice || Info == nullptr) return false;
  TSpriteFrame F = MakeSpriteFrame(X, Y, *Info, SrcX, SrcY, Width, Height);
  if (FCentered) {
    F.PX = F.PX - F.FW / 2;
    F.PY = F.PY - F.FH / 2;
  }
  const std::array<TTexVertex, 4> Vertices{{
      {F.PX, F.PY, 1.0f, 1.0f, F.U0, F.V0},
      {F.PX + F.FW, F.PY, 1.0f, 1.0f, F.U0 + F.DU, F.V0},
      {F.PX + F.FW, F.PY + F.FH, 1.0f, 1.0f, F.U0 + F.DU, F.V0 + F.DV},
      {F.PX, F.PY + F.FH, 1.0f, 1.0f, F.U0, F.V0 + F.DV},
  }};
  BindTexture(0, Info->Texture.Get());
  FDevice->SetFVF(TexVertexFormat);
  FDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Vertices.data(), sizeof(TTexVertex));
  return true;
}

bool TD3DDevice::DrawSpriteEx(int32_t X, int32_t Y, const TTextureInfo* Info, int32_t SrcX,
                              int32_t SrcY, int32_t Width, int32_t Height, int32_t Alpha,
                              int32_t Intensity, int32_t Angle, int32_t Scale) {
  if (!FDevice || Info == nullptr) return false;
  const TSpriteFrame F = MakeSpriteFrame(X, Y, *Info, SrcX, SrcY, Width, Height);
  // Only Alpha's low byte reaches the colour; Intensity is the caller's to keep in 0..255.
  const uint32_t I = static_cast<uint32_t>(Intensity);
  const uint32_t Color = (static_cast<uint32_t>(Alpha) << 24) | (I << 16) | (I << 8) | I;
  const std::array<TCorner, 4> P = SpriteCorners(F, FCentered, Angle, Scale);
  const std::array<TColorTexVertex, 4> Vertices{{
      {P[0].X, P[0].Y, 0.0f, 1.0f, Color, F.U0, F.V0},
      {P[1].X, P[1].Y, 0.0f, 1.0f, Color, F.U0 + F.DU, F.V0},
      {P[2].X, P[2].Y, 0.0f, 1.0f, Color, F.U0 + F.DU, F.V0 + F.DV},
      {P[3].X, P[3].Y, 0.0f, 1.0f, Color, F.U0, F.V0 + F.DV},
  }};
  BindTexture(0, Info->Texture.Get());
  FDevice->SetFVF(ColorTexVertexFormat);
  FDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Vertices.data(), sizeof(TColorTexVertex));
  return true;
}

TTextureInfo* TD3DDevice::CreateTexture(int32_t Width, int32_t Height) {
  if (!FDevice) return nullptr;
  D3DCAPS9 Caps{};
  if (FDevice->GetDeviceCaps(&Caps) != D3D_OK) return nullptr;
  // Sizes are grown in 64 bits: doubling past 2^30 would wrap a 32-bit value.
  int64_t TW = Width;
  int64_t TH = Height;
  if ((Caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0) {
    TW = 4;
    while (TW < Width) TW *= 2;
    TH = 4;
    while (TH < Height) TH *= 2;
  }
  if ((Caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0) TW = TH = std::max(TW, TH);
  auto Info = std::make_unique<TTextureInfo>();
  Info->Width = Width;
  Info->Height = Height;
  Info->Format = TextureFormat;
  constexpr int64_t Largest = std::numeric_limits<int32_t>::max();
  if (TW > Largest || TH > Largest) {
    // No surface of that size can exist; the record says the platform refused it.
    return Info.release();
  }
  Info->TexWidth = static_cast<int32_t>(TW);
  Info->TexHeight = static_cast<int32_t>(TH);
  IDirect3DTexture9* Texture = nullptr;
  FDevice->CreateTexture(static_cast<UINT>(TW), static_cast<UINT>(TH), 0, 0, TextureFormat,
                         D3DPOOL_MANAGED, &Texture, nullptr);
  Info->Texture = TComPtr<IDirect3DTexture9>::Attach(Texture);
  return Info.release();
}

bool TD3DDevice::FreeTexture(TTextureInfo* Info) {
  if (Info == nullptr) return false;
  Info->Texture = nullptr;
  delete Info;
  return true;
}

bool TD3DDevice::GetTextureSize(const TTextureInfo* Info, int32_t* Width, int32_t* Height) {
  if (Info == nullptr) return false;
  if (Width != nullptr) *Width = Info->Width;
  if (Height != nullptr) *Height = Info->Height;
  return true;
}

bool TD3DDevice::WritePixels(TTextureInfo* Info, const void* Source, int32_t Width,
                             int32_t Height, int32_t BitsPerPixel, int32_t Pitch,
                             const uint32_t* Palette) {
  if (Info == nullptr || !Info->Texture) return false;
  // Rows past the surface would be written outside it: the copy is held to the surface.
  const int32_t Columns = std::clamp(Width, 0, std::max(Info->TexWidth, 0));
  const int32_t Rows = std::clamp(Height, 0, std::max(Info->TexHeight, 0));
  if (Source == nullptr && Columns > 0 && Rows > 0) return false;
  D3DLOCKED_RECT Locked{};
  // A failed lock or a conversion that writes nothing leaves the texture as it was: the
  // result says so rather than passing an unfilled texture off as filled.
  if (Info->Texture->LockRect(0, &Locked, nullptr, 0) != D3D_OK) return false;
  const bool Converted =
      ConvertPixels(Info->Format, BitsPerPixel, Palette,
                    TPixelRows{static_cast<const uint8_t*>(Source), Pitch,
                               static_cast<uint8_t*>(Locked.pBits), Locked.Pitch, Columns, Rows});
  Info->Texture->UnlockRect(0);
  return Converted;
}

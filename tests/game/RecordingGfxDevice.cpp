// A graphics device that draws nothing and records every call with its arguments.
#include "tests/game/RecordingGfxDevice.h"

#include <utility>

// Appends one entry per device call to Calls, in the order the calls arrive. Each override turns
// its arguments into 64-bit integers and passes them here with its name and, where it takes one,
// the texture pointer. No override draws or keeps other state. Those that take a texture return
// whether it is non-null; the other bool methods return true.
void TRecordingGfxDevice::Record(std::string Name, std::vector<int64_t> Args,
                                 const TTextureInfo* Info) {
  Calls.push_back(TGfxCall{std::move(Name), std::move(Args), Info, {}});
}

void TRecordingGfxDevice::Shutdown() { Record("Shutdown"); }

bool TRecordingGfxDevice::Initialize(int32_t Width, int32_t Height, int32_t BitsPerPixel,
                                     bool Fullscreen) {
  // Args holds integers, so the flag is stored as 1 or 0.
  Record("Initialize", {Width, Height, BitsPerPixel, Fullscreen ? 1 : 0});
  return true;
}

void TRecordingGfxDevice::SetBlendMode(TBlendMode Mode) { Record("SetBlendMode", {Mode}); }

void TRecordingGfxDevice::SetCentered(bool Value) { Record("SetCentered", {Value ? 1 : 0}); }

TTextureInfo* TRecordingGfxDevice::CreateTexture(int32_t Width, int32_t Height) {
  Record("CreateTexture", {Width, Height});
  // No texture is ever made, so a test that needs one must supply its own record.
  return nullptr;
}

bool TRecordingGfxDevice::FreeTexture(TTextureInfo* Info) {
  // The pointer is only noted and compared with null; the record is neither read nor released, so
  // it stays with its owner.
  Record("FreeTexture", {}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::WritePixels(TTextureInfo* Info, const void*, int32_t Width,
                                      int32_t Height, int32_t BitsPerPixel, int32_t Pitch,
                                      const uint32_t*) {
  // The two unnamed pointers leave no trace in the log, so tests cannot check the pixel data
  // through it.
  Record("WritePixels", {Width, Height, BitsPerPixel, Pitch}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::GetTextureSize(const TTextureInfo* Info, int32_t*, int32_t*) {
  // The two outputs are not written, even when the result is true, so the caller's variables keep
  // their values.
  Record("GetTextureSize", {}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::Clear(uint32_t Color) {
  // Widening to 64 bits keeps a colour with a high first byte positive: 0xff200080 is logged as
  // 4280287360.
  Record("Clear", {Color});
  return true;
}

bool TRecordingGfxDevice::ClearRect(uint32_t Color, int32_t X, int32_t Y, int32_t Width,
                                    int32_t Height) {
  Record("ClearRect", {Color, X, Y, Width, Height});
  return true;
}

bool TRecordingGfxDevice::FillPolygon(uint32_t Color, std::span<const TFloatPoint> Points,
                                      int32_t Count) {
  Record("FillPolygon", {Color, Count});
  // Record has just added the entry, so back() is this call. The points are copied because the
  // caller may reuse its buffer for the next polygon, and the span is taken whole, whatever Count
  // says.
  Calls.back().Points.assign(Points.begin(), Points.end());
  return true;
}

bool TRecordingGfxDevice::DrawVertices(const TTextureInfo* Info,
                                       std::span<const TTexVertex> Vertices) {
  // Only the number of vertices is logged. The cast is needed because a braced list does not allow
  // an unsigned size to narrow to a signed integer.
  Record("DrawVertices", {static_cast<int64_t>(Vertices.size())}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::DrawColoredVertices(const TTextureInfo* Info,
                                              std::span<const TColorTexVertex> Vertices) {
  Record("DrawColoredVertices", {static_cast<int64_t>(Vertices.size())}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::DrawSprite(int32_t X, int32_t Y, const TTextureInfo* Info,
                                     int32_t SrcX, int32_t SrcY, int32_t Width,
                                     int32_t Height) {
  Record("DrawSprite", {X, Y, SrcX, SrcY, Width, Height}, Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::DrawSpriteEx(int32_t X, int32_t Y, const TTextureInfo* Info,
                                       int32_t SrcX, int32_t SrcY, int32_t Width,
                                       int32_t Height, int32_t Alpha, int32_t Intensity,
                                       int32_t Angle, int32_t Scale) {
  // Tests pick arguments by position, with X at 0, SrcX at 2 and Scale at 9, so changing this
  // order breaks them. The call is logged even when the texture is null.
  Record("DrawSpriteEx", {X, Y, SrcX, SrcY, Width, Height, Alpha, Intensity, Angle, Scale},
         Info);
  return Info != nullptr;
}

bool TRecordingGfxDevice::BeginScene() {
  Record("BeginScene");
  return true;
}

bool TRecordingGfxDevice::EndScene() {
  Record("EndScene");
  return true;
}

bool TRecordingGfxDevice::Present() {
  Record("Present");
  return true;
}

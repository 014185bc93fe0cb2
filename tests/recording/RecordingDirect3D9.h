// A Direct3D 9 that only records: every call with its values in order, and the references
// held on each of its objects, so that tests can check what the graphics device asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/D3D9Api.h"

// One call as it reached a recording object.
struct TRecordedCall {
  std::string Object;  // "d3d1", "device1", "texture1", ...
  std::string Text;    // the call with its values, e.g. "SetRenderState(27, 1)"
  std::vector<const void*> Pointers;  // pointer arguments in order (windows, textures)
  std::vector<std::byte> Data;        // vertices of DrawPrimitiveUP, as passed

  // The recorded vertices read back as records of type T.
  template <class T>
  std::vector<T> Vertices() const {
    std::vector<T> Result(Data.size() / sizeof(T));
    if (!Result.empty()) std::memcpy(Result.data(), Data.data(), Result.size() * sizeof(T));
    return Result;
  }
};

// What the recording objects answer; every field may be changed between calls.
struct TRecordingConfig {
  bool CreateReturnsNull = false;  // Direct3DCreate9 gives null
  // Formats CheckDeviceType accepts (as both display and back-buffer format).
  std::vector<D3DFORMAT> AcceptedFormats{D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                         D3DFMT_A1R5G5B5};
  DWORD TextureCaps = 0;
  // Bytes added after each texture row, so that a caller ignoring the pitch shows.
  int32_t TexturePitchPadding = 0;
  // Results to answer instead of D3D_OK, by method name ("CreateDevice", "GetDeviceCaps",
  // "CreateTexture", "LockRect", "Clear", "Present", "BeginScene", "DrawPrimitiveUP", ...).
  std::map<std::string, HRESULT> Failures;
};

class TRecordingTexture9;
class TRecordedObject;

// Owns every object it makes until it is destroyed itself, so that a release past zero is
// counted instead of touching freed memory. Destroy users of its objects before it.
class TD3D9Recorder {
public:
  TD3D9Recorder();
  ~TD3D9Recorder();
  TD3D9Recorder(const TD3D9Recorder&) = delete;
  TD3D9Recorder& operator=(const TD3D9Recorder&) = delete;

  // Puts this recorder behind Direct3DCreate9 until it is destroyed.
  void Install();
  // What Direct3DCreate9 does while installed: a new entry object with one reference.
  IDirect3D9* CreateDirect3D9(UINT SdkVersion);
  // A texture made directly, holding one reference for the caller; any format.
  IDirect3DTexture9* MakeTexture(UINT Width, UINT Height, D3DFORMAT Format);

  TRecordingConfig& Config() { return FConfig; }
  const std::vector<TRecordedCall>& Calls() const { return FCalls; }
  // The recorded calls as "Text", optionally only those whose text starts with Prefix.
  std::vector<std::string> Texts(const std::string& Prefix = "") const;
  void ClearCalls() { FCalls.clear(); }

  // Reference accounting over every object made so far.
  int32_t ObjectsMade() const { return static_cast<int32_t>(FObjects.size()); }
  int32_t LiveObjects() const;         // objects still holding a reference
  int32_t OverReleases() const { return FOverReleases; }  // Release on a count of zero
  // The count of one object of this recorder; -1 for a pointer it did not make.
  int32_t RefCount(const void* Object) const;
  // The recording texture behind an interface pointer, or null when it is not one of ours.
  TRecordingTexture9* FindTexture(const IDirect3DTexture9* Texture) const;

  // Used by the recording objects.
  void Record(TRecordedCall Call);
  HRESULT ResultOf(const std::string& Method) const;
  std::string NameOf(const void* Object) const;
  void CountOverRelease() { ++FOverReleases; }
  std::string NextName(const std::string& Kind);
  // Keeps Object until the recorder goes and hands it back.
  template <class T>
  T* Adopt(std::unique_ptr<T> Object) {
    T* Raw = Object.get();
    FObjects.push_back(std::move(Object));
    return Raw;
  }

private:

  TRecordingConfig FConfig;
  std::vector<TRecordedCall> FCalls;
  std::vector<std::unique_ptr<TRecordedObject>> FObjects;
  std::map<std::string, int32_t> FMadeOfKind;
  int32_t FOverReleases = 0;
  bool FInstalled = false;
};

// The counting every recording object shares. A new object holds one reference.
class TRecordedObject {
public:
  TRecordedObject(TD3D9Recorder& Recorder, std::string Name)
      : FRecorder(Recorder), FName(std::move(Name)) {}
  virtual ~TRecordedObject() = default;
  TRecordedObject(const TRecordedObject&) = delete;
  TRecordedObject& operator=(const TRecordedObject&) = delete;

  const std::string& Name() const { return FName; }
  uint32_t Count() const { return FCount; }
  virtual const void* Identity() const = 0;

protected:
  ULONG AddRefCount() { return ++FCount; }
  ULONG ReleaseCount();
  // Called when the last reference goes: objects drop what they hold themselves.
  virtual void OnFinalRelease() {}
  void Log(std::string Text, std::vector<const void*> Pointers = {},
           std::vector<std::byte> Data = {});

  TD3D9Recorder& FRecorder;

private:
  std::string FName;
  uint32_t FCount = 1;
};

// A texture with a real level-0 surface, so that writes through LockRect can be read back.
class TRecordingTexture9 final : public IDirect3DTexture9, public TRecordedObject {
public:
  TRecordingTexture9(TD3D9Recorder& Recorder, std::string Name, UINT Width, UINT Height,
                     D3DFORMAT Format, int32_t PitchPadding);

  ULONG AddRef() override { return AddRefCount(); }
  ULONG Release() override { return ReleaseCount(); }
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                   DWORD Flags) override;
  HRESULT UnlockRect(UINT Level) override;
  const void* Identity() const override { return static_cast<const IDirect3DTexture9*>(this); }

  UINT Width() const { return FWidth; }
  UINT Height() const { return FHeight; }
  D3DFORMAT Format() const { return FFormat; }
  int32_t Pitch() const { return FPitch; }
  bool IsLocked() const { return FLocked; }
  // Level-0 pixels; the surface starts as zero bytes.
  uint32_t Pixel32(UINT X, UINT Y) const;
  uint16_t Pixel16(UINT X, UINT Y) const;
  void Fill(std::byte Value);
  // The surface bytes past each row's pixels (the pitch padding) are untouched by writes.
  bool PaddingUntouched(std::byte Value) const;

private:
  UINT FWidth;
  UINT FHeight;
  D3DFORMAT FFormat;
  int32_t FBytesPerPixel;
  int32_t FPitch;
  std::vector<std::byte> FBits;
  bool FLocked = false;
};

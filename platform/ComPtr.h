// A counted reference to a Direct3D object: a copy adds a reference, dropping one releases
// it. Works with the real interfaces and ours, since it only calls AddRef and Release.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

template <class T>
class TComPtr {
public:
  TComPtr() noexcept = default;
  TComPtr(std::nullptr_t) noexcept {}
  TComPtr(const TComPtr& Other) noexcept : FPtr(Other.FPtr) { AddRefHeld(); }
  TComPtr(TComPtr&& Other) noexcept : FPtr(std::exchange(Other.FPtr, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  TComPtr(const TComPtr<U>& Other) noexcept : FPtr(Other.Get()) {
    AddRefHeld();
  }
  ~TComPtr() { Reset(); }

  // Takes over a reference the caller already owns (a fresh object, an out-parameter).
  static TComPtr Attach(T* Raw) noexcept {
    TComPtr Result;
    Result.FPtr = Raw;
    return Result;
  }
  // Adds a reference of its own to an object someone else holds.
  static TComPtr Share(T* Raw) noexcept {
    TComPtr Result;
    Result.FPtr = Raw;
    Result.AddRefHeld();
    return Result;
  }

  TComPtr& operator=(const TComPtr& Other) noexcept {
    TComPtr(Other).Swap(*this);
    return *this;
  }
  TComPtr& operator=(TComPtr&& Other) noexcept {
    TComPtr(std::move(Other)).Swap(*this);
    return *this;
  }
  TComPtr& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }

  void Reset() noexcept {
    if (T* Old = std::exchange(FPtr, nullptr)) Old->Release();
  }
  // For out-parameters: drops the current reference and lets the callee store a new one.
  T** ReleaseAndGetAddressOf() noexcept {
    Reset();
    return &FPtr;
  }
  void Swap(TComPtr& Other) noexcept { std::swap(FPtr, Other.FPtr); }

  T* Get() const noexcept { return FPtr; }
  T* operator->() const noexcept { return FPtr; }
  explicit operator bool() const noexcept { return FPtr != nullptr; }

private:
  void AddRefHeld() noexcept {
    if (FPtr) FPtr->AddRef();
  }

  T* FPtr = nullptr;
};

// An image file opened for a reader, which then reads only the ranges it asks for.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "util/image/ImageSource.h"

#if defined(_WIN32)
#include <fstream>
#endif

class TFileSource : public TImageSource {
public:
  // Opens without blocking (a FIFO does not wait for a writer) and accepts regular files
  // only; throws TImageError naming the file and the reason otherwise.
  explicit TFileSource(const std::string& FileName);

  uint64_t Size() const override { return FSize; }
  void Read(uint64_t At, std::span<uint8_t> Target) override;

private:
  uint64_t FSize = 0;
#if defined(_WIN32)
  std::ifstream FIn;
#else
  // Closes the descriptor on every path, a constructor that throws included.
  class TDescriptor {
  public:
    explicit TDescriptor(int Fd) : Fd(Fd) {}
    ~TDescriptor();
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    const int Fd;
  };
  TDescriptor FFile;
#endif
};

// Where a reader takes an image's bytes from: a file, read piece by piece, or bytes already in
// memory. A reader asks first for the header and then only for the ranges that header says
// the image needs, so what it holds follows the image, never the file's length.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

class TImageSource {
public:
  explicit TImageSource(std::string FileName) : FFileName(std::move(FileName)) {}
  virtual ~TImageSource() = default;
  TImageSource(const TImageSource&) = delete;
  TImageSource& operator=(const TImageSource&) = delete;

  // The name errors give; for bytes in memory, the name the caller gave them.
  const std::string& FileName() const { return FFileName; }
  // Bytes in all, fixed when the source is made.
  virtual uint64_t Size() const = 0;
  // Fills Target from byte At on. The caller has checked At + Target.size() <= Size(); a read
  // that fails (an I/O error, a file cut short meanwhile) throws TImageError naming the file.
  virtual void Read(uint64_t At, std::span<uint8_t> Target) = 0;

private:
  std::string FFileName;
};

// Bytes the caller keeps alive for as long as the source is used.
class TMemorySource : public TImageSource {
public:
  TMemorySource(std::span<const uint8_t> Bytes, std::string FileName)
      : TImageSource(std::move(FileName)), FBytes(Bytes) {}
  uint64_t Size() const override { return FBytes.size(); }
  void Read(uint64_t At, std::span<uint8_t> Target) override;

private:
  std::span<const uint8_t> FBytes;
};

#include "util/image/FileBytes.h"

#include <fstream>

#include "util/image/ImageError.h"

std::vector<uint8_t> ReadFileBytes(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  if (!In) throw TImageError(FileName, "cannot open the file for reading");
  In.seekg(0, std::ios::end);
  const std::streamoff Size = In.tellg();
  if (Size < 0) throw TImageError(FileName, "cannot determine the file size");
  if (Size > MaxImageFileBytes) throw TImageError(FileName, "file too large for an image");
  In.seekg(0, std::ios::beg);
  std::vector<uint8_t> Bytes(static_cast<size_t>(Size));
  if (Size > 0 && !In.read(reinterpret_cast<char*>(Bytes.data()), Size))
    throw TImageError(FileName, "cannot read the file");
  return Bytes;
}

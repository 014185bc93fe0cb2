#include "util/image/ImageSource.h"

#include <cassert>
#include <cstring>

#include "util/image/ImageError.h"

void TMemorySource::Read(uint64_t At, std::span<uint8_t> Target) {
  // A reader's own fault, but bytes past the end are never copied, even in a release build.
  assert(At <= FBytes.size() && Target.size() <= FBytes.size() - At);
  if (At > FBytes.size() || Target.size() > FBytes.size() - At)
    throw TImageError(FileName(), "read past the end of the data");
  if (!Target.empty()) std::memcpy(Target.data(), FBytes.data() + At, Target.size());
}

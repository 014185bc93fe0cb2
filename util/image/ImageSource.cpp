#include "util/image/ImageSource.h"

#include <cassert>
#include <cstring>

void TMemorySource::Read(uint64_t At, std::span<uint8_t> Target) {
  assert(At <= FBytes.size() && Target.size() <= FBytes.size() - At);
  if (!Target.empty()) std::memcpy(Target.data(), FBytes.data() + At, Target.size());
}

// The double-formed quotient against the long double one it replaces, over every operand pair
// the device divides: a texel offset or a sprite side over a texture side of up to 4096.
#include "util/FloatQuotient.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// A float's bits: equal bits, the same float (libc++ 14 has no std::bit_cast).
uint32_t Bits(float Value) {
  uint32_t Result = 0;
  std::memcpy(&Result, &Value, sizeof Result);
  return Result;
}

float LongDoubleQuotient(int32_t N, int32_t D) {
  return static_cast<float>(static_cast<long double>(N) / D);
}

// The loader refuses sheets wider or taller than this, so no texture side is larger.
constexpr int32_t LargestTextureSide = 4096;

TEST(FloatQuotient, EqualsTheLongDoubleQuotientOverEveryTextureCoordinate) {
  int64_t Differing = 0;
  for (int32_t D = 1; D <= LargestTextureSide; ++D)
    for (int32_t N = 0; N <= D; ++N)
      if (Bits(FloatQuotient(N, D)) !=
          Bits(LongDoubleQuotient(N, D)))
        ++Differing;
  EXPECT_EQ(Differing, 0);
}

TEST(FloatQuotient, EqualsTheLongDoubleQuotientAtAndBeyondTheFloatLimit) {
  const int32_t Limit = FloatExactLimit;
  struct TCase { int32_t N, D; };
  const TCase Cases[] = {
      {Limit, 3},          {-Limit, 3},         {Limit - 1, Limit},  {1, Limit},
      {Limit, Limit - 1},  {-Limit, -7},        {Limit + 1, 3},      {INT32_MAX, 3},
      {INT32_MIN, 7},      {INT32_MAX, INT32_MIN}, {1, INT32_MAX},   {16777215, 16777213},
      {0, -5},             {-1, 3},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.N << " / " << Case.D);
    EXPECT_EQ(Bits(FloatQuotient(Case.N, Case.D)),
              Bits(LongDoubleQuotient(Case.N, Case.D)));
  }
}

}  // namespace

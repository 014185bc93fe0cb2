// The quotient of two integers rounded once to float.
#include "util/FloatQuotient.h"

#include <cassert>

float FloatQuotient(int32_t N, int32_t D) {
  assert(D != 0);
  // When both operands are floats, rounding the quotient to a format of 2 * 24 + 2 = 50 bits
  // or more and then to float gives the correctly rounded float (Figueroa, "When is double
  // rounding innocuous?", 1995): double's 53 bits qualify, as do long double's 64 or 113. So
  // double gives long double's float here, without the software quad division of wasm32.
  const bool FloatOperands = N >= -FloatExactLimit && N <= FloatExactLimit &&
                             D >= -FloatExactLimit && D <= FloatExactLimit;
  if (FloatOperands) return static_cast<float>(static_cast<double>(N) / D);
  return static_cast<float>(static_cast<long double>(N) / D);
}

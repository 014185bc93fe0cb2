// The quotient of two integers rounded once to float, without extended precision.
#pragma once

#include <cstdint>

// Operands within this magnitude are exact in float.
constexpr int32_t FloatExactLimit = 1 << 24;

// N / D rounded to the nearest float, ties to even: the same float as forming the quotient in
// any format of at least 50 significant bits first (long double included) and rounding that.
// D must not be 0.
float FloatQuotient(int32_t N, int32_t D);

// Whole-degree trigonometry, square roots and file-name helpers for the device and the loader.
#include "util/UUtils.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

// Float quotients below must be rounded once, to float, not through a wider type.
static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in float");

namespace {

// sin(i degrees) to six decimals; entries 28, 49, 53, 56, 57, 63, 71 and 72 hold one millionth
// less, as the original table does, so that results match it bit for bit.
constexpr std::array<float, 91> SineTable = {
    0.000000f, 0.017452f, 0.034899f, 0.052336f, 0.069756f, 0.087156f, 0.104528f, 0.121869f,
    0.139173f, 0.156434f, 0.173648f, 0.190809f, 0.207912f, 0.224951f, 0.241922f, 0.258819f,
    0.275637f, 0.292372f, 0.309017f, 0.325568f, 0.342020f, 0.358368f, 0.374607f, 0.390731f,
    0.406737f, 0.422618f, 0.438371f, 0.453990f, 0.469471f, 0.484810f, 0.500000f, 0.515038f,
    0.529919f, 0.544639f, 0.559193f, 0.573576f, 0.587785f, 0.601815f, 0.615661f, 0.629320f,
    0.642788f, 0.656059f, 0.669131f, 0.681998f, 0.694658f, 0.707107f, 0.719340f, 0.731354f,
    0.743145f, 0.754709f, 0.766044f, 0.777146f, 0.788011f, 0.798635f, 0.809017f, 0.819152f,
    0.829037f, 0.838670f, 0.848048f, 0.857167f, 0.866025f, 0.874620f, 0.882948f, 0.891006f,
    0.898794f, 0.906308f, 0.913545f, 0.920505f, 0.927184f, 0.933580f, 0.939693f, 0.945518f,
    0.951056f, 0.956305f, 0.961262f, 0.965926f, 0.970296f, 0.974370f, 0.978148f, 0.981627f,
    0.984808f, 0.987688f, 0.990268f, 0.992546f, 0.994522f, 0.996195f, 0.997564f, 0.998630f,
    0.999391f, 0.999848f, 1.000000f,
};

// Largest float not above the real number 1e-10; the float nearest 1e-10 lies above it.
constexpr float TinyLimit = 0x1.b7cdfcp-34f;

// Angle mod 360 in 0..359 for every 64-bit angle; % truncates, so negatives are shifted up.
int32_t NormalizeDegrees(int64_t Angle) {
  int64_t A = Angle % 360;
  if (A < 0) A += 360;
  return static_cast<int32_t>(A);
}

float SineOfNormalized(int32_t A) {
  if (A <= 90) return SineTable[A];
  if (A <= 180) return SineTable[180 - A];
  if (A <= 270) return -SineTable[A - 180];
  return -SineTable[360 - A];
}

// floor(sqrt(P)) for the roots too large for ISqrt; the double estimate is corrected exactly.
uint64_t ISqrt64(uint64_t P) {
  constexpr uint64_t MaxRoot = 0xFFFFFFFFu;
  uint64_t R = static_cast<uint64_t>(std::sqrt(static_cast<double>(P)));
  if (R > MaxRoot) R = MaxRoot;
  while (R > 0 && R * R > P) --R;
  while (R < MaxRoot && (R + 1) * (R + 1) <= P) ++R;
  return R;
}

// Past 429496.7296 X * 10000 outgrows 32 bits; the same rule goes on with wider roots.
float FSqrtLarge(double Scaled) {
  constexpr double TwoTo64 = 18446744073709551616.0;
  if (Scaled < TwoTo64) {
    return static_cast<float>(static_cast<double>(ISqrt64(static_cast<uint64_t>(Scaled))) / 100.0);
  }
  // Roots here exceed 2^32 / 100, far coarser than a float's step, so a float root is exact enough.
  return static_cast<float>(std::floor(std::sqrt(static_cast<long double>(Scaled))) / 100.0L);
}

}  // namespace

float SinDeg(int32_t Angle) { return SineOfNormalized(NormalizeDegrees(Angle)); }

// The sum is formed in 64 bits so that angles near the 32-bit limit still give their cosine.
float CosDeg(int32_t Angle) { return SineOfNormalized(NormalizeDegrees(int64_t{Angle} + 90)); }

long double ArcTan2(long double Y, long double X) { return std::atan2(Y, X); }

uint32_t ISqrt(uint32_t N) {
  // Rem holds N - R*R throughout; each step takes bit K-1 when (R + 2^(K-1))^2 still fits.
  uint32_t R = 0;
  uint32_t Rem = N;
  if (Rem >= (1u << 30)) {
    R = 1u << 15;
    Rem -= 1u << 30;
  }
  for (uint32_t K = 15; K >= 2; --K) {
    // R has no bit below K and is below 2^16, so R << K stays below 2^31.
    const uint32_t T = (R << K) + (1u << (2 * K - 2));
    if (T <= Rem) {
      R += 1u << (K - 1);
      Rem -= T;
    }
  }
  if (2 * R + 1 <= Rem) R += 1;
  return R;
}

float FSqrt(float X) {
  if (std::isnan(X)) return X;
  if (X > 1.0f) {
    // A float times 10000 is exact in double; nearbyint rounds halves to even.
    const double Scaled = std::nearbyint(static_cast<double>(X) * 10000.0);
    if (Scaled >= 4294967296.0) return FSqrtLarge(Scaled);
    return static_cast<float>(ISqrt(static_cast<uint32_t>(Scaled))) / 100.0f;
  }
  if (X <= TinyLimit) return 0.0f;
  // Each pass scales by 100 (rounded to float, as the original does) and adds one root digit.
  float V = X;
  uint32_t S = 1;
  while (V < 100.0f) {
    V = static_cast<float>(static_cast<double>(V) * 100.0);
    S *= 10;
  }
  // V < 10000 here and S <= 10^7: both exact in float, so the division rounds once.
  const uint32_t N = static_cast<uint32_t>(std::nearbyint(V));
  return static_cast<float>(ISqrt(N)) / static_cast<float>(S);
}

bool FileIsPresent(const std::string& FileName) {
  // Only a name that leads nowhere (no such entry, or a link to nothing) is absent. Anything
  // else is there, readable or not, so that the reader can say why it cannot use it instead
  // of the caller carrying on as if there were nothing.
  std::error_code Error;
  return std::filesystem::status(FileName, Error).type() != std::filesystem::file_type::not_found;
}

std::string LowerAscii(const std::string& S) {
  std::string Result = S;
  for (char& C : Result) {
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
  }
  return Result;
}

const char* FindCharInText(const char* Text, char C) {
  if (Text == nullptr) return nullptr;
  for (const char* P = Text;; ++P) {
    if (*P == C) return P;
    if (*P == '\0') return nullptr;
  }
}

int32_t FindLastOf(const std::string& Delimiters, const std::string& S) {
  // Positions are 32-bit: a name longer than that is searched in its first 2^31 - 1 bytes.
  constexpr size_t MaxPosition = std::numeric_limits<int32_t>::max();
  const size_t Length = S.size() < MaxPosition ? S.size() : MaxPosition;
  for (size_t P = Length; P >= 1; --P) {
    const char C = S[P - 1];
    if (C != '\0' && FindCharInText(Delimiters.c_str(), C) != nullptr) {
      return static_cast<int32_t>(P);
    }
  }
  return 0;
}

std::string FileExtensionOf(const std::string& FileName) {
  const int32_t P = FindLastOf(".\\:", FileName);
  if (P > 0 && FileName[static_cast<size_t>(P) - 1] == '.') {
    return FileName.substr(static_cast<size_t>(P) - 1);
  }
  return std::string();
}

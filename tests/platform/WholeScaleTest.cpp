// The whole-number scaler against the plain nearest rule, at every scale from 1 to 9, for odd
// frame sizes and pitches wider than the rows.
#include "platform/WholeScale.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TScaleCase {
  int32_t Width, Height, Scale;
};

std::string CaseName(const testing::TestParamInfo<TScaleCase>& Info) {
  return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height) + "Times" +
         std::to_string(Info.param.Scale);
}

// Distinct, unordered pixels: a pixel taken from the wrong place cannot match by chance.
std::vector<uint32_t> Pattern(size_t Count) {
  std::vector<uint32_t> Pixels(Count);
  uint32_t State = 0x9E3779B9u;
  for (uint32_t& Pixel : Pixels) Pixel = State = State * 1664525u + 1013904223u;
  return Pixels;
}

// The nearest rule as any stretch states it: target pixel centre (x + 0.5) maps to source
// x' = floor((x + 0.5) * SourceWidth / TargetWidth), whatever the sizes.
uint32_t Nearest(const std::vector<uint32_t>& Source, int32_t Pitch, int32_t Width,
                 int32_t Height, int64_t TargetWidth, int64_t TargetHeight, int64_t X,
                 int64_t Y) {
  const int64_t SourceX = (2 * X + 1) * Width / (2 * TargetWidth);
  const int64_t SourceY = (2 * Y + 1) * Height / (2 * TargetHeight);
  return Source[static_cast<size_t>(SourceY * Pitch + SourceX)];
}

class WholeScaleCases : public testing::TestWithParam<TScaleCase> {};

TEST_P(WholeScaleCases, EqualsTheNearestRuleAndTouchesNothingElse) {
  const auto [Width, Height, Scale] = GetParam();
  const int32_t SourcePitch = Width + 3;
  const int32_t OutWidth = Width * Scale;
  const int32_t OutHeight = Height * Scale;
  const int32_t TargetPitch = OutWidth + 5;
  const std::vector<uint32_t> Source =
      Pattern(static_cast<size_t>(SourcePitch) * static_cast<size_t>(Height));
  constexpr uint32_t Untouched = 0xDEADBEEFu;
  std::vector<uint32_t> Target(static_cast<size_t>(TargetPitch) * static_cast<size_t>(OutHeight),
                               Untouched);
  ASSERT_TRUE(ScaleWhole(Source, SourcePitch, Width, Height, Scale, Target, TargetPitch));
  int64_t Wrong = 0;
  for (int32_t Y = 0; Y < OutHeight; ++Y) {
    for (int32_t X = 0; X < TargetPitch; ++X) {
      const uint32_t Got = Target[static_cast<size_t>(Y) * TargetPitch + static_cast<size_t>(X)];
      const uint32_t Want = X < OutWidth ? Nearest(Source, SourcePitch, Width, Height, OutWidth,
                                                   OutHeight, X, Y)
                                         : Untouched;
      if (Got != Want && ++Wrong <= 3) ADD_FAILURE() << "pixel (" << X << ", " << Y << ")";
    }
  }
  EXPECT_EQ(Wrong, 0);
}

std::vector<TScaleCase> AllCases() {
  std::vector<TScaleCase> Cases;
  for (int32_t Scale = 1; Scale <= 9; ++Scale) {
    for (const auto& [Width, Height] : {std::pair{1, 1}, std::pair{3, 5}, std::pair{7, 1},
                                        std::pair{1, 9}, std::pair{13, 11}, std::pair{33, 17}})
      Cases.push_back(TScaleCase{Width, Height, Scale});
  }
  // The game's own frame at the scales full screen uses.
  for (int32_t Scale = 1; Scale <= 4; ++Scale) Cases.push_back(TScaleCase{640, 480, Scale});
  return Cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WholeScaleCases, testing::ValuesIn(AllCases()), CaseName);

TEST(WholeScale, RefusesWhatItCannotHold) {
  const std::vector<uint32_t> Source(6, 1u);
  std::vector<uint32_t> Target(24, 0u);
  EXPECT_FALSE(ScaleWhole(Source, 3, 3, 2, 0, Target, 6));    // no scale
  EXPECT_FALSE(ScaleWhole(Source, 3, 3, 2, 65, Target, 6));   // past the largest
  EXPECT_FALSE(ScaleWhole(Source, 2, 3, 2, 2, Target, 6));    // source pitch short of a row
  EXPECT_FALSE(ScaleWhole(Source, 3, 3, 2, 2, Target, 5));    // target pitch short of a row
  EXPECT_FALSE(ScaleWhole(Source, 3, 3, 3, 2, Target, 6));    // source rows past its end
  EXPECT_FALSE(ScaleWhole(Source, 3, 3, 2, 2, std::span<uint32_t>(Target).first(23), 6));
  EXPECT_FALSE(ScaleWhole(Source, 3, 0, 2, 2, Target, 6));    // empty frame
  EXPECT_EQ(Target, std::vector<uint32_t>(24, 0u));
  EXPECT_TRUE(ScaleWhole(Source, 3, 3, 2, 2, Target, 6));
  EXPECT_EQ(Target, std::vector<uint32_t>(24, 1u));
}

}  // namespace

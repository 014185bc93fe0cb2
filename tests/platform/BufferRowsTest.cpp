// Two buffers shown in turn, whichever the compositor releases: after each frame the buffer
// written holds the whole frame, and a compositor that reads only the damaged rows shows the
// whole frame too, through rows that change and change back, frames that repeat, and frames
// moved within the buffer.
#include "platform/BufferRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int32_t Width = 3;
constexpr int32_t Height = 12;
constexpr size_t FrameSize = static_cast<size_t>(Width) * Height;
constexpr int32_t MinGap = 2;

using TPixels = std::vector<uint32_t>;

// The frames shown one after another: each the base frame with these rows altered. Rows
// change and change back, a frame repeats, changes lie apart and together, at both edges.
const std::vector<std::vector<int32_t>> FrameRows{
    {}, {2, 3}, {}, {8}, {8}, {0, 11}, {2, 3, 8}, {5}, {}, {}, {1, 6, 10}, {6}};

TPixels FrameAt(size_t Step) {
  TPixels Pixels(FrameSize);
  for (size_t Index = 0; Index < FrameSize; ++Index)
    Pixels[Index] = 0x00203040u + static_cast<uint32_t>(Index);
  // Each frame alters its rows its own way, so that two frames altering a row still differ.
  for (const int32_t Row : FrameRows[Step])
    for (int32_t Column = 0; Column < Width; ++Column)
      Pixels[static_cast<size_t>(Row * Width + Column)] ^= 0x00010000u * (Step + 1);
  return Pixels;
}

// The buffers as the compositor may hand them back: in turn, the same one again (it let go of
// the one it shows at once), or any order.
struct TReleaseCase {
  std::string Name;
  std::vector<size_t> Order;
};

std::string CaseName(const testing::TestParamInfo<TReleaseCase>& Info) {
  return Info.param.Name;
}

void PrintTo(const TReleaseCase& Case, std::ostream* Out) { *Out << Case.Name; }

// Two buffers and a screen that takes from a committed buffer only its damaged rows.
struct TCompositor {
  std::array<TPixels, TBufferRows::Count> Buffers{TPixels(FrameSize), TPixels(FrameSize)};
  TPixels Screen = TPixels(FrameSize);

  void Commit(size_t Index, const TBufferPlan& Plan) {
    const TRowBands All = [] {
      TRowBands Rows;
      Rows.Bands[Rows.Count++] = TRowBand{0, Height};
      return Rows;
    }();
    for (const TRowBand& Band : (Plan.DamageAll ? All : Plan.Damage).View())
      std::copy_n(Buffers[Index].begin() + Band.First * Width, Band.Count * Width,
                  Screen.begin() + Band.First * Width);
  }
};

// Writes the plan's rows of Frame into buffer Index and commits it as a presenter would.
void Present(TBufferRows& Rows, TCompositor& Compositor, size_t Index, const TPixels& Frame,
             const TFrameRect& Place) {
  const TBufferPlan Plan = Rows.Plan(Index, Frame, Width, Height, Place);
  for (const TRowBand& Band : Plan.Write.View())
    std::copy_n(Frame.begin() + Band.First * Width, Band.Count * Width,
                Compositor.Buffers[Index].begin() + Band.First * Width);
  ASSERT_TRUE(Rows.NoteWritten(Index, Frame, Width, Height, Place, Plan.Write));
  if (!Plan.DamageAll && Plan.Damage.Count == 0) return;
  Compositor.Commit(Index, Plan);
  Rows.NoteShown(Index);
}

const TFrameRect WholeBuffer{0, 0, Width, Height};

class BufferRowsCases : public testing::TestWithParam<TReleaseCase> {};

TEST_P(BufferRowsCases, TheBufferAndTheScreenHoldEveryFrameWhole) {
  TBufferRows Rows(MinGap);
  TCompositor Compositor;
  for (size_t Step = 0; Step < FrameRows.size(); ++Step) {
    SCOPED_TRACE("frame " + std::to_string(Step));
    const size_t Index = GetParam().Order[Step % GetParam().Order.size()];
    const TPixels Frame = FrameAt(Step);
    Present(Rows, Compositor, Index, Frame, WholeBuffer);
    EXPECT_EQ(Compositor.Buffers[Index], Frame);
    EXPECT_EQ(Compositor.Screen, Frame);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Releases, BufferRowsCases,
    testing::Values(TReleaseCase{"InTurn", {0, 1}}, TReleaseCase{"TheShownOneAgain", {0}},
                    TReleaseCase{"AnyOrder", {0, 0, 1, 0, 1, 1, 1, 0}}),
    CaseName);

TEST(BufferRows, AFrameRepeatedNeedsNoCommitOnceBothBuffersHoldIt) {
  TBufferRows Rows(MinGap);
  TCompositor Compositor;
  const TPixels Frame = FrameAt(1);
  Present(Rows, Compositor, 0, Frame, WholeBuffer);
  Present(Rows, Compositor, 1, Frame, WholeBuffer);
  const TBufferPlan Plan = Rows.Plan(0, Frame, Width, Height, WholeBuffer);
  EXPECT_EQ(Plan.Write.Count, 0u);
  EXPECT_FALSE(Plan.DamageAll);
  EXPECT_EQ(Plan.Damage.Count, 0u);
}

TEST(BufferRows, AfterTheShownFrameIsForgottenTheWholeBufferIsDamaged) {
  TBufferRows Rows(MinGap);
  TCompositor Compositor;
  const TPixels Frame = FrameAt(1);
  Present(Rows, Compositor, 0, Frame, WholeBuffer);
  Present(Rows, Compositor, 1, Frame, WholeBuffer);
  Rows.ForgetShown();
  const TBufferPlan Plan = Rows.Plan(0, Frame, Width, Height, WholeBuffer);
  EXPECT_EQ(Plan.Write.Count, 0u);
  EXPECT_TRUE(Plan.DamageAll);
}

TEST(BufferRows, NewBuffersAreWrittenWholeWithNoBorder) {
  TBufferRows Rows(MinGap);
  TCompositor Compositor;
  Present(Rows, Compositor, 0, FrameAt(1), WholeBuffer);
  Rows.Reset();
  const TBufferPlan Plan = Rows.Plan(0, FrameAt(1), Width, Height, WholeBuffer);
  ASSERT_EQ(Plan.Write.Count, 1u);
  EXPECT_EQ(Plan.Write.Bands[0], (TRowBand{0, Height}));
  EXPECT_FALSE(Plan.Border);
  EXPECT_TRUE(Plan.DamageAll);
}

TEST(BufferRows, AFrameMovedWithinABufferGetsBlackAroundItAndIsWrittenWhole) {
  TBufferRows Rows(MinGap);
  TCompositor Compositor;
  Present(Rows, Compositor, 0, FrameAt(1), WholeBuffer);
  const TFrameRect Moved{2, 1, Width, Height};
  const TBufferPlan Plan = Rows.Plan(0, FrameAt(1), Width, Height, Moved);
  EXPECT_TRUE(Plan.Border);
  ASSERT_EQ(Plan.Write.Count, 1u);
  EXPECT_EQ(Plan.Write.Bands[0], (TRowBand{0, Height}));
  EXPECT_TRUE(Plan.DamageAll);
  // The other buffer, never drawn, is black already.
  EXPECT_FALSE(Rows.Plan(1, FrameAt(1), Width, Height, Moved).Border);
}

TEST(BufferRows, ABufferDrawnAnotherWayIsWrittenWholeNextTime) {
  TBufferRows Rows(MinGap);
  TCompositor Compositor;
  Present(Rows, Compositor, 0, FrameAt(1), WholeBuffer);
  Rows.NoteUntracked(0, WholeBuffer);
  const TBufferPlan Plan = Rows.Plan(0, FrameAt(1), Width, Height, WholeBuffer);
  ASSERT_EQ(Plan.Write.Count, 1u);
  EXPECT_EQ(Plan.Write.Bands[0], (TRowBand{0, Height}));
  EXPECT_FALSE(Plan.Border);
}

}  // namespace

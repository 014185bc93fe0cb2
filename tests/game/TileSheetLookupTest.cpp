// The tile sheet's places, looked at in order, in a scratch folder of each case's making.
#include "game/UTileSheetLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks which of two candidate paths FindTileSheet returns, for several mixes of what stands at
// them. A parameter row names the two entries and the index of the expected path; the fixture
// makes the entries in an emptied folder and the test passes their paths in order. The rows show
// that a folder counts as existing, that a link to nothing does not, and that the first path comes
// back when neither exists.
enum class TEntry { Missing, File, Folder, DanglingLink };

struct TLookupCase {
  const char* Name;
  TEntry First, Second;
  int32_t Chosen;  // 0 or 1
};

class TileSheetLookup : public testing::TestWithParam<TLookupCase> {
protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("tile-lookup-" + std::string(GetParam().Name));
    // A run that broke off may have left its folder behind, and creating a link under a name
    // already taken would throw.
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  // Returns the path even when it makes nothing there, so a missing entry can still be a
  // candidate.
  std::string Make(const std::string& Name, TEntry Entry) {
    const fs::path Path = FDir / Name;
    switch (Entry) {
      case TEntry::Missing: break;
      case TEntry::File: std::ofstream(Path) << "BM"; break;
      case TEntry::Folder: fs::create_directory(Path); break;
      // No case makes "nowhere", so the link itself exists but its target does not.
      case TEntry::DanglingLink: fs::create_symlink(FDir / "nowhere", Path); break;
    }
    return Path.string();
  }

  fs::path FDir;
};

TEST_P(TileSheetLookup, TakesTheFirstThatExists) {
  const std::vector<std::string> Candidates{Make("first.bmp", GetParam().First),
                                            Make("second.bmp", GetParam().Second)};
  EXPECT_EQ(FindTileSheet(Candidates), Candidates[static_cast<size_t>(GetParam().Chosen)]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileSheetLookup,
    testing::Values(TLookupCase{"BothThere", TEntry::File, TEntry::File, 0},
                    TLookupCase{"OnlyTheSecond", TEntry::Missing, TEntry::File, 1},
                    TLookupCase{"NeitherGivesTheFirst", TEntry::Missing, TEntry::Missing, 0},
                    // Present but not loadable: the loader reports it, nothing hides it.
                    TLookupCase{"FirstIsAFolder", TEntry::Folder, TEntry::File, 0},
                    TLookupCase{"FirstIsADanglingLink", TEntry::DanglingLink, TEntry::File, 1},
                    TLookupCase{"BothDanglingGivesTheFirst", TEntry::DanglingLink,
                                TEntry::DanglingLink, 0}),
    [](const testing::TestParamInfo<TLookupCase>& Info) { return std::string(Info.param.Name); });

}  // namespace

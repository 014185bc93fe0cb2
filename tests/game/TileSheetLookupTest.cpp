// The tile sheet's places, looked at in order, in a scratch folder of each case's making.
#include "game/UTileSheetLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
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

// Makes Path as Entry says, in a folder that must exist.
void Make(const fs::path& Path, TEntry Entry) {
  switch (Entry) {
    case TEntry::Missing: break;
    case TEntry::File: std::ofstream(Path) << "BM"; break;
    case TEntry::Folder: fs::create_directory(Path); break;
    case TEntry::DanglingLink: fs::create_symlink(Path.parent_path() / "nowhere", Path); break;
  }
}

// A scratch folder per case, named after it.
fs::path ScratchFolder(const std::string& Suite, const std::string& Name) {
  const fs::path Dir = fs::temp_directory_path() / (Suite + "-" + Name);
  fs::remove_all(Dir);
  fs::create_directories(Dir);
  return Dir;
}

struct TLookupCase {
  const char* Name;
  TEntry First, Second;
  int32_t Chosen;  // 0 or 1, -1 for none
};

class TileSheetLookup : public testing::TestWithParam<TLookupCase> {
protected:
  void SetUp() override { FDir = ScratchFolder("tile-lookup", GetParam().Name); }
  void TearDown() override { fs::remove_all(FDir); }

  std::string Place(const std::string& Name, TEntry Entry) {
    Make(FDir / Name, Entry);
    return (FDir / Name).string();
  }

  fs::path FDir;
};

TEST_P(TileSheetLookup, TakesTheFirstThatExists) {
  const std::vector<std::string> Candidates{Place("first.bmp", GetParam().First),
                                            Place("second.bmp", GetParam().Second)};
  const std::optional<std::string> Found = FindTileSheet(Candidates);
  if (GetParam().Chosen < 0) {
    EXPECT_EQ(Found, std::nullopt);
  } else {
    EXPECT_EQ(Found, Candidates[static_cast<size_t>(GetParam().Chosen)]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileSheetLookup,
    testing::Values(TLookupCase{"BothThere", TEntry::File, TEntry::File, 0},
                    TLookupCase{"OnlyTheSecond", TEntry::Missing, TEntry::File, 1},
                    TLookupCase{"NeitherGivesNone", TEntry::Missing, TEntry::Missing, -1},
                    // Present but not loadable: the loader reports it, nothing hides it.
                    TLookupCase{"FirstIsAFolder", TEntry::Folder, TEntry::File, 0},
                    TLookupCase{"FirstIsADanglingLink", TEntry::DanglingLink, TEntry::File, 1},
                    TLookupCase{"BothDanglingGiveNone", TEntry::DanglingLink,
                                TEntry::DanglingLink, -1}),
    [](const testing::TestParamInfo<TLookupCase>& Info) { return std::string(Info.param.Name); });

// The game's own places, laid out as an installed game and a player's folder are: the
// working folder work/, the program in prefix/bin/, the installed data in
// prefix/share/maze/. Each case puts a sheet (or something else) in some of them.
enum class TWhere { Work, BesideProgram, Installed, None };

struct TPlacesCase {
  const char* Name;
  TEntry Work, BesideProgram, Installed;
  TWhere Chosen;
};

class TileSheetPlacesOrder : public testing::TestWithParam<TPlacesCase> {
protected:
  void SetUp() override {
    FOldDir = fs::current_path();
    FDir = ScratchFolder("tile-places", GetParam().Name);
    fs::create_directories(FDir / "work");
    fs::create_directories(FDir / "prefix" / "bin");
    fs::create_directories(FDir / "prefix" / "share" / "maze");
    // "./tiles.bmp" is the working folder's: the case runs inside work/.
    fs::current_path(FDir / "work");
  }
  void TearDown() override {
    fs::current_path(FOldDir);
    fs::remove_all(FDir);
  }

  fs::path FOldDir, FDir;
};

TEST_P(TileSheetPlacesOrder, TheWorkingFolderThenBesideTheProgramThenTheInstalledData) {
  const TPlacesCase& Case = GetParam();
  Make(FDir / "work" / "tiles.bmp", Case.Work);
  Make(FDir / "prefix" / "bin" / "tiles.bmp", Case.BesideProgram);
  Make(FDir / "prefix" / "share" / "maze" / "tiles.bmp", Case.Installed);

  const std::vector<std::string> Places =
      TileSheetPlaces((FDir / "prefix" / "bin").string() + "/");
  ASSERT_EQ(Places.size(), 3u);
  const std::optional<std::string> Found = FindTileSheet(Places);
  if (Case.Chosen == TWhere::None) {
    EXPECT_EQ(Found, std::nullopt);
    return;
  }
  ASSERT_NE(Found, std::nullopt);
  const fs::path Wanted = Case.Chosen == TWhere::Work ? FDir / "work" / "tiles.bmp"
                          : Case.Chosen == TWhere::BesideProgram
                              ? FDir / "prefix" / "bin" / "tiles.bmp"
                              : FDir / "prefix" / "share" / "maze" / "tiles.bmp";
  EXPECT_TRUE(fs::equivalent(*Found, Wanted)) << *Found;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileSheetPlacesOrder,
    testing::Values(
        TPlacesCase{"AllThreeTakeTheWorkingFolders", TEntry::File, TEntry::File, TEntry::File,
                    TWhere::Work},
        TPlacesCase{"BesideTheProgramBeforeTheInstalled", TEntry::Missing, TEntry::File,
                    TEntry::File, TWhere::BesideProgram},
        TPlacesCase{"OnlyTheInstalled", TEntry::Missing, TEntry::Missing, TEntry::File,
                    TWhere::Installed},
        TPlacesCase{"NoneLeavesTheBuiltIn", TEntry::Missing, TEntry::Missing, TEntry::Missing,
                    TWhere::None},
        // A bad sheet the player put in the working folder is reported, never passed over.
        TPlacesCase{"AFolderInTheWorkingFolderStillWins", TEntry::Folder, TEntry::File,
                    TEntry::File, TWhere::Work},
        TPlacesCase{"ADanglingLinkBesideTheProgramIsPassedOver", TEntry::Missing,
                    TEntry::DanglingLink, TEntry::File, TWhere::Installed}),
    [](const testing::TestParamInfo<TPlacesCase>& Info) { return std::string(Info.param.Name); });

TEST(TileSheetPlaces, WithoutTheProgramsFolderOnlyTheWorkingFolder) {
  EXPECT_EQ(TileSheetPlaces(""), std::vector<std::string>{"./tiles.bmp"});
}

}  // namespace

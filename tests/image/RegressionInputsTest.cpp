// The small files that once made the readers allocate hundreds of megabytes (kept for the
// fuzzers in fuzz/regressions/): each is refused, naming the file, before its claimed image
// is allocated.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "util/image/BmpReader.h"
#include "util/image/ImageError.h"
#include "util/image/JpegReader.h"

TEST(RegressionInputs, EveryOneIsRefusedNamingTheFile) {
  int Count = 0;
  for (const auto& Entry : std::filesystem::directory_iterator(MAZE_REGRESSIONS_DIR)) {
    const std::string Path = Entry.path().string();
    SCOPED_TRACE(Path);
    ++Count;
    try {
      if (Entry.path().extension() == ".jpg")
        ReadJpegFile(Path);
      else
        ReadBitmapFile(Path);
      ADD_FAILURE() << "accepted";
    } catch (const TImageError& E) {
      EXPECT_EQ(std::string(E.what()).rfind(Path + ": ", 0), 0u) << E.what();
    }
  }
  EXPECT_GT(Count, 0) << "no inputs found in " << MAZE_REGRESSIONS_DIR;
}

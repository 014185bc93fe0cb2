// The texture loader over a recording device: which reader a name picks, the colour key,
// the native mode's formats, and that every path releases what it made.
#include "gfx/UTextureLoader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "tests/image/ImageTestSupport.h"
#include "tests/image/JpegFixtures.h"
#include "tests/recording/RecordingGfxDevice.h"
#include "util/image/BmpReader.h"
#include "util/image/BmpWriter.h"
#include "util/image/ImageError.h"

namespace {

using TMode = TRecordingGfxDevice::TCreateMode;

// Every test checks on the way out that no record or platform texture is left behind
// other than the ones it frees itself.
class TextureLoader : public testing::Test {
protected:
  void TearDown() override {
    for (const auto& W : Device.Writes) Kept.push_back(W.Info);
    for (TTextureInfo* Info : Kept) Device.FreeTexture(Info);
    EXPECT_EQ(Device.LiveRecords, 0);
    EXPECT_EQ(TRecordingGfxDevice::LiveTextures, 0);
  }
  std::string WriteBmp(const std::string& Name, const std::vector<uint32_t>& Pixels, int32_t W, int32_t H) {
    const std::string Path = Dir.File(Name);
    WriteBitmapFile(Path, Pixels, W, H, 24);
    return Path;
  }
  uint32_t Pixel32(const TWriteCall& C, size_t I) {
    return uint32_t{C.Rows[I * 4]} | uint32_t{C.Rows[I * 4 + 1]} << 8 | uint32_t{C.Rows[I * 4 + 2]} << 16 |
           uint32_t{C.Rows[I * 4 + 3]} << 24;
  }

  TTempDir Dir;
  TRecordingGfxDevice Device;
  std::vector<TTextureInfo*> Kept;
};

// The key is the low 24 bits only; near-key colours stay opaque, colour bits never change.
TEST_F(TextureLoader, KeyedLoadSetsAlphaFromTheExactKeyColour) {
  const std::vector<uint32_t> Pixels = {0x0000FF, 0x0000FE, 0xFF00FF, 0x0100FF, 0x000000, 0xFFFFFF};
  const std::string Path = WriteBmp("k.bmp", Pixels, 3, 2);
  for (uint32_t Key : {0x000000FFu, 0xFF0000FFu, 0x120000FFu}) {
    SCOPED_TRACE(Key);
    Device.Writes.clear();
    TTextureInfo* Info = LoadTextureFile(Device, Path, Key);
    ASSERT_NE(Info, nullptr);
    Kept.push_back(Info);
    EXPECT_EQ(Device.LastOf("CreateTexture").Args.at(0), 3);
    EXPECT_EQ(Device.LastOf("CreateTexture").Args.at(1), 2);
    ASSERT_EQ(Device.Writes.size(), 1u);
    const auto& W = Device.Writes[0];
    EXPECT_EQ(W.Info, Info);
    EXPECT_EQ(W.BitsPerPixel, 32);
    EXPECT_FALSE(W.HasPalette);
    EXPECT_EQ(W.Width, 3);
    EXPECT_EQ(W.Height, 2);
    EXPECT_EQ(W.Pitch, -12);  // our writer's bitmaps are bottom-up: row 1 lies below row 0
    for (size_t I = 0; I < Pixels.size(); ++I)
      EXPECT_EQ(Pixel32(W, I), (I == 0 ? 0x00000000u : 0xFF000000u) | Pixels[I]) << I;
  }
  Device.Writes.clear();
}

TEST_F(TextureLoader, AKeyThatOccursNowhereLeavesEveryPixelOpaque) {
  const std::string Path = WriteBmp("o.bmp", {0x102030, 0x0000FE, 0x00FF00, 0xFFFFFF}, 2, 2);
  ASSERT_NE(LoadTextureFile(Device, Path, 0x0000FF), nullptr);
  for (size_t I = 0; I < 4; ++I) EXPECT_EQ(Pixel32(Device.Writes[0], I) >> 24, 0xFFu);
}

TEST_F(TextureLoader, MissingFileGivesNullAndMakesNothing) {
  EXPECT_EQ(LoadTextureFile(Device, Dir.File("absent.bmp"), 0xFF), nullptr);
  EXPECT_EQ(LoadImageTexture(Device, Dir.File("absent.jpg"), false, 0), nullptr);
  EXPECT_EQ(Device.CountOf("CreateTexture"), 0);
  EXPECT_TRUE(Device.Writes.empty());
}

// Only a name that leads nowhere is a missing sheet; one that is there but cannot be read
// is an error naming it, and a FIFO with no writer is refused without waiting for one.
TEST_F(TextureLoader, PresentButUnreadableEntriesRaiseNamingTheReason) {
  std::filesystem::create_symlink(Dir.File("nowhere.bmp"), Dir.File("dangling.bmp"));
  EXPECT_EQ(LoadTextureFile(Device, Dir.File("dangling.bmp"), 0xFF), nullptr);
  std::filesystem::create_directory(Dir.File("folder.bmp"));
  ASSERT_EQ(::mkfifo(Dir.File("fifo.bmp").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Dir.File("fifo.jpg").c_str(), 0600), 0);
  const std::pair<std::string, std::string> Cases[] = {
      {"folder.bmp", "not a regular file (a directory)"},
      {"fifo.bmp", "not a regular file (a FIFO)"},
      {"fifo.jpg", "not a regular file (a FIFO)"}};
  for (const auto& [Name, Reason] : Cases) {
    SCOPED_TRACE(Name);
    try {
      LoadTextureFile(Device, Dir.File(Name), 0xFF);
      FAIL() << "no error";
    } catch (const TImageError& E) {
      EXPECT_EQ(std::string(E.what()), Dir.File(Name) + ": " + Reason);
    }
  }
  EXPECT_EQ(Device.CountOf("CreateTexture"), 0);
}

TEST_F(TextureLoader, NullRecordFromTheDeviceGivesNull) {
  Device.CreateMode = TMode::ReturnNull;
  EXPECT_EQ(LoadTextureFile(Device, WriteBmp("a.bmp", {1, 2, 3, 4}, 2, 2), 0xFF), nullptr);
  EXPECT_EQ(Device.CountOf("CreateTexture"), 1);
  EXPECT_TRUE(Device.Writes.empty());
}

// A record whose platform texture was refused is given back, never written.
TEST_F(TextureLoader, RecordWithoutPlatformTextureIsFreedAndNullReturned) {
  Device.CreateMode = TMode::NullTexture;
  EXPECT_EQ(LoadTextureFile(Device, WriteBmp("a.bmp", {1, 2, 3, 4}, 2, 2), 0xFF), nullptr);
  EXPECT_EQ(Device.CountOf("CreateTexture"), 1);
  EXPECT_EQ(Device.CountOf("FreeTexture"), 1);
  EXPECT_NE(Device.LastOf("FreeTexture").Info, nullptr);
  EXPECT_TRUE(Device.Writes.empty());
}

// Native mode: the stored format reaches the device unchanged.
TEST_F(TextureLoader, NativeModeHandsTheStoredFormat) {
  struct TCase {
    const char* Name;
    std::vector<uint8_t> File;
    int32_t BitsPerPixel;
  };
  TBytes Pal8 = InfoHeader(2, 1, 8, 0, 2);
  Pal8.U32(0x00112233).U32(0x00445566);
  TBytes Masks565 = InfoHeader(1, 1, 16, 3);
  Masks565.U32(0xF800).U32(0x07E0).U32(0x001F);
  const TCase Cases[] = {
      {"p8.bmp", MakeBmpFile(Pal8.Data, {1, 0, 0, 0}), 8},
      {"c24.bmp", MakeBmpFile(InfoHeader(1, 1, 24).Data, {1, 2, 3, 0}), 24},
      {"c555.bmp", MakeBmpFile(InfoHeader(1, 1, 16).Data, {0xFF, 0x7F, 0, 0}), 15},
      {"c565.bmp", MakeBmpFile(Masks565.Data, {0xFF, 0xFF, 0, 0}), 16},
      {"c32.bmp", MakeBmpFile(InfoHeader(1, 1, 32).Data, {1, 2, 3, 4}), 32},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Device.Writes.clear();
    WriteBytes(Dir.File(C.Name), C.File);
    TTextureInfo* Info = LoadImageTexture(Device, Dir.File(C.Name), false, 0xFF);
    ASSERT_NE(Info, nullptr);
    Kept.push_back(Info);
    ASSERT_EQ(Device.Writes.size(), 1u);
    const auto& W = Device.Writes[0];
    EXPECT_EQ(W.BitsPerPixel, C.BitsPerPixel);
    EXPECT_EQ(W.HasPalette, C.BitsPerPixel == 8);
    // No alpha processing: the stored bytes arrive as they are.
    const size_t Bytes = W.Rows.size();
    EXPECT_TRUE(std::equal(W.Rows.begin(), W.Rows.end(), C.File.begin() + static_cast<ptrdiff_t>(C.File.size() - 4)))
        << Bytes;
    if (C.BitsPerPixel == 8) {
      ASSERT_EQ(W.Palette.size(), 256u);
      EXPECT_EQ(W.Palette[0], 0xFF112233u);
      EXPECT_EQ(W.Palette[1], 0xFF445566u);
      EXPECT_EQ(W.Palette[2], 0xFF000000u);  // beyond the file's table
      EXPECT_EQ(W.Palette[255], 0xFF000000u);
    }
  }
  Device.Writes.clear();
}

TEST(BitmapBitsPerPixel, Reports555As15AndOther16BitMasksAs16) {
  TBitmap B555(1, 1, 16, true);
  EXPECT_EQ(BitmapBitsPerPixel(B555), 15);
  TBitmap B565(1, 1, 16, true);
  B565.SetMasks(0xF800, 0x07E0, 0x001F, 0);
  EXPECT_EQ(BitmapBitsPerPixel(B565), 16);
  TBitmap B444(1, 1, 16, true);
  B444.SetMasks(0x0F00, 0x00F0, 0x000F, 0xF000);
  EXPECT_EQ(BitmapBitsPerPixel(B444), 16);
  EXPECT_EQ(BitmapBitsPerPixel(TBitmap(1, 1, 24, true)), 24);
  EXPECT_EQ(BitmapBitsPerPixel(TBitmap(1, 1, 8, true)), 8);
}

// Changes the working directory for one test, so that "./NAME" names a scratch file.
class TWorkingDirectory {
public:
  explicit TWorkingDirectory(const std::filesystem::path& To) : FOld(std::filesystem::current_path()) {
    std::filesystem::current_path(To);
  }
  ~TWorkingDirectory() { std::filesystem::current_path(FOld); }

private:
  std::filesystem::path FOld;
};

std::vector<uint8_t> SmallJpeg() { return EncodeJpeg(std::vector<uint8_t>(8 * 8 * 3, 0xC0), 8, 8, 3); }

// Which reader a name selects: only a last extension of ".jpg" in any case means JPEG. JPEG
// bytes under any other name are read as a bitmap and fail with its reason, so the message
// tells which reader ran.
TEST_F(TextureLoader, TheNameAloneChoosesTheReader) {
  std::filesystem::create_directory(Dir.Path() / "img.d");
  struct TCase {
    const char* Name;
    bool ReadAsJpeg;
  };
  const TCase Cases[] = {{"./TILES.JPG", true},   {"./tiles.Jpg", true},   {"./tiles.jpeg", false},
                         {"./tiles.jpg.bmp", false}, {"./img.d\\tiles", false}, {"./C:tiles.jpg.x", false},
                         {"./img.d/tiles", false}, {"./x.jpg:y", false}};
  TWorkingDirectory Here(Dir.Path());
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    WriteBytes(C.Name, SmallJpeg());
    if (C.ReadAsJpeg) {
      TTextureInfo* Info = LoadTextureFile(Device, C.Name, 0xFF);
      ASSERT_NE(Info, nullptr);
      Kept.push_back(Info);
    } else {
      try {
        LoadTextureFile(Device, C.Name, 0xFF);
        FAIL() << "read as JPEG";
      } catch (const TImageError& E) {
        EXPECT_NE(std::string(E.what()).find(std::string(C.Name) + ": not a Windows bitmap"), std::string::npos)
            << E.what();
      }
    }
  }
  // And a bitmap under a name without extension loads as one.
  WriteBitmapFile("img.d\\plain", std::vector<uint32_t>{0xFF}, 1, 1, 24);
  TTextureInfo* Info = LoadTextureFile(Device, "./img.d\\plain", 0xFF);
  ASSERT_NE(Info, nullptr);
  Kept.push_back(Info);
  Device.Writes.clear();
}

// A file that is present but broken raises the image layer's error before anything is made.
TEST_F(TextureLoader, UndecodableFilesRaiseAfterReleasingEverything) {
  const std::string Truncated = Dir.File("t.bmp");
  std::vector<uint8_t> Bmp = MakeBmpFile(InfoHeader(4, 4, 24).Data, std::vector<uint8_t>(20));
  WriteBytes(Truncated, Bmp);
  const std::string BadJpeg = Dir.File("bad.jpg");
  std::vector<uint8_t> Jpeg = SmallJpeg();
  Jpeg.resize(Jpeg.size() / 2);
  WriteBytes(BadJpeg, Jpeg);
  const std::string Empty = Dir.File("empty.bmp");
  WriteBytes(Empty, {});
  for (const std::string& Name : {Truncated, BadJpeg, Empty})
    for (bool Keyed : {true, false}) {
      SCOPED_TRACE(Name);
      try {
        LoadImageTexture(Device, Name, Keyed, 0xFF);
        FAIL() << "no error";
      } catch (const TImageError& E) {
        EXPECT_EQ(std::string(E.what()).rfind(Name + ": ", 0), 0u) << E.what();
      }
    }
  EXPECT_EQ(Device.CountOf("CreateTexture"), 0);
  EXPECT_TRUE(Device.Writes.empty());
}

// The tile sheet the game ships: a keyed load gives a 432 x 96 texture whose wall and floor
// cells are fully opaque (drawn opaque, a key-blue texel there would show as blue) and whose
// figure cells have a transparent background.
TEST_F(TextureLoader, TheShippedTileSheetLoads) {
  const std::string Sheet = std::string(MAZE_ASSETS_DIR) + "/tiles.bmp";
  TTextureInfo* Info = LoadTextureFile(Device, Sheet, 0xFF);
  ASSERT_NE(Info, nullptr);
  Kept.push_back(Info);
  const auto& W = Device.Writes.at(0);
  ASSERT_GE(W.Width, 432);
  ASSERT_GE(W.Height, 96);
  auto Alpha = [&](int32_t X, int32_t Y) { return Pixel32(W, static_cast<size_t>(Y * W.Width + X)) >> 24; };
  for (int32_t Y = 0; Y < 48; ++Y)
    for (int32_t X = 0; X < (Y < 24 ? 432 : 384); ++X) ASSERT_EQ(Alpha(X, Y), 0xFFu) << X << "," << Y;
  for (int32_t Figure = 0; Figure < 16; ++Figure) {
    SCOPED_TRACE(Figure);
    const int32_t Left = (Figure % 8) * 24, Top = 48 + (Figure / 8) * 24;
    int32_t Opaque = 0;
    for (int32_t Y = 0; Y < 24; ++Y)
      for (int32_t X = 0; X < 24; ++X) Opaque += Alpha(Left + X, Top + Y) == 0xFF;
    EXPECT_EQ(Alpha(Left, Top), 0u);
    EXPECT_EQ(Alpha(Left + 23, Top), 0u);
    EXPECT_GT(Opaque, 100);  // a figure, not an empty cell
  }
  Device.Writes.clear();
}

}  // namespace

// The desktop's DPI as desktops publish it (GDK_SCALE, XSETTINGS, the X resource database),
// and a window opening at its whole scale on a real X server.
#include "platform/sdl/DesktopDpi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Forms.h"
#include "platform/Window.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/XSettings.h"
#include "tests/sdl/DisplayTestSupport.h"
#include "tests/sdl/X11DesktopSettings.h"

namespace {

// --- An XSETTINGS list, written the way a settings daemon writes it ---

class TSettingsBytes {
public:
  // Writes the 12-byte header: byte order, three pad bytes, serial, count. Count goes in as given
  // and is not checked against the settings appended later, so a case can claim more settings than
  // the list holds.
  explicit TSettingsBytes(bool BigEndian, uint32_t Count) : FBigEndian(BigEndian) {
    // XSETTINGS marks the byte order in the first byte: 0 for least significant first, 1 for most
    // significant first. Every later number must follow it, so FBigEndian is kept for Head and
    // Put32.
    FBytes = {static_cast<uint8_t>(BigEndian ? 1 : 0), 0, 0, 0};
    Put32(7);  // serial
    Put32(Count);
  }
  // A negative Value is written as its two's complement bits, which is how the Negative case gets
  // its input.
  TSettingsBytes& Integer(const std::string& Name, int32_t Value) {
    Head(0, Name);
    Put32(static_cast<uint32_t>(Value));
    return *this;
  }
  // The length written is that of the text alone; the zero bytes PutPadded adds after it are not
  // counted.
  TSettingsBytes& String(const std::string& Name, const std::string& Value) {
    Head(1, Name);
    Put32(static_cast<uint32_t>(Value.size()));
    PutPadded(Value);
    return *this;
  }
  // A colour value is four 16-bit channels, so its 8 bytes need no padding. What they hold does
  // not matter: a reader only has to step over them to reach the next setting.
  TSettingsBytes& Color(const std::string& Name) {
    Head(2, Name);
    for (int I = 0; I < 8; ++I) FBytes.push_back(0x11);
    return *this;
  }
  std::vector<uint8_t> Bytes() const { return FBytes; }

private:
  // Writes what comes before every value: type, a pad byte, the name's 16-bit length, the padded
  // name and a serial. For "Xft/DPI" that is 4 + 8 + 4 = 16 bytes, so with its value an integer
  // setting of that name takes 20.
  void Head(uint8_t Type, const std::string& Name) {
    FBytes.push_back(Type);
    FBytes.push_back(0);
    const auto Length = static_cast<uint16_t>(Name.size());
    if (FBigEndian) {
      FBytes.push_back(static_cast<uint8_t>(Length >> 8));
      FBytes.push_back(static_cast<uint8_t>(Length));
    } else {
      FBytes.push_back(static_cast<uint8_t>(Length));
      FBytes.push_back(static_cast<uint8_t>(Length >> 8));
    }
    PutPadded(Name);
    Put32(3);  // the setting's last change
  }
  // Pads by the size of the whole list, not of Text. This works because the header and everything
  // written before a text end on a multiple of 4: the 7 bytes of "Xft/DPI" get one zero, a text of
  // 8 gets none.
  void PutPadded(const std::string& Text) {
    FBytes.insert(FBytes.end(), Text.begin(), Text.end());
    while (FBytes.size() % 4 != 0) FBytes.push_back(0);
  }
  void Put32(uint32_t Value) {
    for (int I = 0; I < 4; ++I) {
      // The shifts run 24, 16, 8, 0 for big-endian and 0, 8, 16, 24 for little-endian, whatever
      // the byte order of the machine running the test.
      const int Shift = FBigEndian ? 24 - 8 * I : 8 * I;
      FBytes.push_back(static_cast<uint8_t>(Value >> Shift));
    }
  }

  bool FBigEndian;
  std::vector<uint8_t> FBytes;
};

// XSETTINGS carries Xft/DPI in 1024ths of a DPI, so 192 DPI is stored as 196608.
constexpr int32_t Dpi192 = 192 * 1024;

// One settings list and the DPI it must give; nullopt means that the list yields no usable DPI.
struct TSettingsCase {
  const char* Name;
  std::vector<uint8_t> Bytes;
  std::optional<uint32_t> Expected;
};

class XSettingsCases : public testing::TestWithParam<TSettingsCase> {};

TEST_P(XSettingsCases, FindsXftDpi) {
  EXPECT_EQ(DpiOfXSettings(GetParam().Bytes), GetParam().Expected);
}

// Works on its own copy and drops Less bytes from the end. Less must not exceed the size, or the
// unsigned subtraction wraps and resize throws.
std::vector<uint8_t> Cut(std::vector<uint8_t> Bytes, size_t Less) {
  Bytes.resize(Bytes.size() - Less);
  return Bytes;
}

// Values divide by 1024 and drop the fraction: 147456 gives 144, and 196607 gives 191. The
// single-setting Xft/DPI list is 32 bytes, so cutting 1 leaves three of the value's four bytes. In
// StringLongerThanTheList the full list is 56 bytes; cutting 24 leaves 32, while the string's 8
// bytes start at offset 28, so only four of them remain.
INSTANTIATE_TEST_SUITE_P(
    Lists, XSettingsCases,
    testing::Values(
        TSettingsCase{"Alone", TSettingsBytes(false, 1).Integer("Xft/DPI", Dpi192).Bytes(), 192},
        TSettingsCase{"BigEndian", TSettingsBytes(true, 1).Integer("Xft/DPI", Dpi192).Bytes(),
                      192},
        TSettingsCase{"AfterEveryOtherKind",
                      TSettingsBytes(false, 4)
                          .String("Net/ThemeName", "Adwaita")
                          .Color("Gtk/Color")
                          .Integer("Xft/Antialias", 1)
                          .Integer("Xft/DPI", 147456)
                          .Bytes(),
                      144},
        TSettingsCase{"FractionRoundsDown",
                      TSettingsBytes(false, 1).Integer("Xft/DPI", Dpi192 - 1).Bytes(), 191},
        TSettingsCase{"Absent", TSettingsBytes(false, 1).Integer("Xft/Hinting", 1).Bytes(),
                      std::nullopt},
        TSettingsCase{"AsAStringIsNotTheSetting",
                      TSettingsBytes(false, 1).String("Xft/DPI", "196608").Bytes(), std::nullopt},
        TSettingsCase{"NameIsMatchedWhole",
                      TSettingsBytes(false, 1).Integer("Xft/DPIX", Dpi192).Bytes(), std::nullopt},
        TSettingsCase{"Negative", TSettingsBytes(false, 1).Integer("Xft/DPI", -Dpi192).Bytes(),
                      std::nullopt},
        TSettingsCase{"CutInItsValue",
                      Cut(TSettingsBytes(false, 1).Integer("Xft/DPI", Dpi192).Bytes(), 1),
                      std::nullopt},
        TSettingsCase{"CountPastTheEnd",
                      TSettingsBytes(false, 3).Integer("Xft/Hinting", 1).Bytes(), std::nullopt},
        TSettingsCase{"StringLongerThanTheList",
                      Cut(TSettingsBytes(false, 2).String("A", "xxxxxxxx").Integer("Xft/DPI",
                                                                                  Dpi192).Bytes(),
                          24),
                      std::nullopt},
        TSettingsCase{"UnknownType",
                      [] {
                        std::vector<uint8_t> Bytes =
                            TSettingsBytes(false, 1).Integer("Xft/DPI", Dpi192).Bytes();
                        // Offset 12 is the first byte after the header, the type of the first
                        // setting. Without knowing the type, a reader cannot tell how long the
                        // value is.
                        Bytes[12] = 9;
                        return Bytes;
                      }(),
                      std::nullopt},
        TSettingsCase{"BadByteOrder",
                      [] {
                        std::vector<uint8_t> Bytes =
                            TSettingsBytes(false, 1).Integer("Xft/DPI", Dpi192).Bytes();
                        // The core X protocol names its byte order by letter, but XSETTINGS uses 0
                        // and 1, so a letter here must be refused and not taken for little-endian.
                        Bytes[0] = 'l';
                        return Bytes;
                      }(),
                      std::nullopt},
        TSettingsCase{"ShorterThanItsHeader", {0, 0, 0, 0, 1}, std::nullopt},
        TSettingsCase{"Empty", {}, std::nullopt}),
    [](const testing::TestParamInfo<TSettingsCase>& Info) { return std::string(Info.param.Name); });

// Shared by the resource database and GDK_SCALE suites. A null Text stands for no database or an
// unset variable, which is a different input from an empty string.
struct TTextCase {
  const char* Name;
  const char* Text;
  std::optional<uint32_t> Expected;
};

class XResourcesCases : public testing::TestWithParam<TTextCase> {};

TEST_P(XResourcesCases, FindsXftDpi) {
  EXPECT_EQ(DpiOfXResources(GetParam().Text), GetParam().Expected);
}

// An X resource name joins its parts with a dot or, loosely, with an asterisk, so "Xft*dpi" and
// "*dpi" both cover Xft.dpi, while "XTerm*dpi" belongs to another program. A fraction is dropped,
// 144.5 giving 144, but text after the number voids the entry.
INSTANTIATE_TEST_SUITE_P(
    Databases, XResourcesCases,
    testing::Values(TTextCase{"AsXrdbWritesIt", "Xft.antialias:\t1\nXft.dpi:\t192\n", 192},
                    TTextCase{"WithAFraction", "Xft.dpi: 144.5\n", 144},
                    TTextCase{"Wildcard", "*dpi: 288\n", 288},
                    TTextCase{"LooseBinding", "Xft*dpi: 192\n", 192},
                    TTextCase{"OtherProgramsOnly", "XTerm*dpi: 192\n", std::nullopt},
                    TTextCase{"Absent", "Xft.hinting: 1\n", std::nullopt},
                    TTextCase{"NotANumber", "Xft.dpi: large\n", std::nullopt},
                    TTextCase{"TrailingWords", "Xft.dpi: 192 dpi\n", std::nullopt},
                    TTextCase{"Zero", "Xft.dpi: 0\n", std::nullopt},
                    TTextCase{"Negative", "Xft.dpi: -192\n", std::nullopt},
                    TTextCase{"Absurd", "Xft.dpi: 1e300\n", std::nullopt},
                    TTextCase{"Empty", "", std::nullopt},
                    TTextCase{"NoDatabase", nullptr, std::nullopt}),
    [](const testing::TestParamInfo<TTextCase>& Info) { return std::string(Info.param.Name); });

class GdkScaleCases : public testing::TestWithParam<TTextCase> {};

TEST_P(GdkScaleCases, IsAWholeScale) {
  EXPECT_EQ(DpiOfGdkScale(GetParam().Text), GetParam().Expected);
}

// The scale is multiplied by 96, so 3 gives 288. Only plain digits count: a sign or a fraction
// gives nothing, and neither does the 20-digit number, which is too large even for 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Values, GdkScaleCases,
    testing::Values(TTextCase{"One", "1", 96}, TTextCase{"Two", "2", 192},
                    TTextCase{"Three", "3", 288}, TTextCase{"Zero", "0", std::nullopt},
                    TTextCase{"Fraction", "1.5", std::nullopt},
                    TTextCase{"Signed", "+2", std::nullopt},
                    TTextCase{"Word", "two", std::nullopt},
                    TTextCase{"Absurd", "99999999999999999999", std::nullopt},
                    TTextCase{"Empty", "", std::nullopt}, TTextCase{"Unset", nullptr, std::nullopt}),
    [](const testing::TestParamInfo<TTextCase>& Info) { return std::string(Info.param.Name); });

// --- On the test's X server: a settings daemon and a resource database of our own ---

// Sets GDK_SCALE for the scope.
class TGdkScale {
public:
  explicit TGdkScale(const char* Value) {
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    if (const char* Old = std::getenv("GDK_SCALE")) FOld = Old;
    setenv("GDK_SCALE", Value, 1);
  }
  // Puts back the old value, or removes the variable if there was none. Leaving it set would fail
  // the next test of these fixtures, whose SetUp insists that GDK_SCALE is unset.
  ~TGdkScale() {
    if (FOld) {
      setenv("GDK_SCALE", FOld->c_str(), 1);
    } else {
      unsetenv("GDK_SCALE");
    }
  }
  // A copy would restore the variable a second time, at the end of its own scope.
  TGdkScale(const TGdkScale&) = delete;
  TGdkScale& operator=(const TGdkScale&) = delete;

private:
  std::optional<std::string> FOld;
};

class DesktopDpiOnX : public ::testing::Test {
protected:
  // One TServerHold is made before a suite's first test and dropped after its last, not once per
  // test. Suites of derived fixtures inherit this pair and reuse the same static pointer one after
  // another.
  static void SetUpTestSuite() { Hold = std::make_unique<TServerHold>(); }
  static void TearDownTestSuite() { Hold.reset(); }
  static inline std::unique_ptr<TServerHold> Hold;
  void SetUp() override {
    ASSERT_TRUE(HasDisplay());
    // GDK_SCALE outranks the other sources, so a value inherited from the developer's own desktop
    // would decide the answer in the tests of the database and the daemon.
    ASSERT_EQ(std::getenv("GDK_SCALE"), nullptr) << "the checks need GDK_SCALE unset";
  }
};

TEST_F(DesktopDpiOnX, NothingSaidIs96) { EXPECT_EQ(ReadX11DesktopDpi(""), 96u); }

TEST_F(DesktopDpiOnX, ResourceDatabaseAlone) {
  // The object has a name so that it lives until the end of the test; an unnamed temporary would
  // be destroyed before the DPI is read.
  const TResourceDatabase Resources("Xft.dpi:\t192\n");
  EXPECT_EQ(ReadX11DesktopDpi(""), 192u);
}

TEST_F(DesktopDpiOnX, SettingsDaemonBeforeTheResourceDatabase) {
  const TResourceDatabase Resources("Xft.dpi:\t144\n");
  // 192 * 3 / 2 is 288 DPI. The database says 144, so the answer shows which of the two sources
  // was used.
  const TSettingsDaemon Daemon(TSettingsBytes(false, 1).Integer("Xft/DPI", Dpi192 * 3 / 2).Bytes());
  EXPECT_EQ(ReadX11DesktopDpi(""), 288u);
}

TEST_F(DesktopDpiOnX, ADaemonWithoutTheSettingLeavesItToTheDatabase) {
  const TResourceDatabase Resources("Xft.dpi:\t192\n");
  const TSettingsDaemon Daemon(TSettingsBytes(false, 1).Integer("Xft/Hinting", 1).Bytes());
  EXPECT_EQ(ReadX11DesktopDpi(""), 192u);
}

// The three sources say 288, 384 and 2 * 96 = 192, all different, so only GDK_SCALE can account
// for the result.
TEST_F(DesktopDpiOnX, GdkScaleBeforeEverything) {
  const TResourceDatabase Resources("Xft.dpi:\t288\n");
  const TSettingsDaemon Daemon(TSettingsBytes(false, 1).Integer("Xft/DPI", Dpi192 * 2).Bytes());
  const TGdkScale Scale("2");
  EXPECT_EQ(ReadX11DesktopDpi(""), 192u);
}

TEST_F(DesktopDpiOnX, AnUnopenableDisplayIs96) {
  EXPECT_EQ(ReadX11DesktopDpi(":4095"), 96u);
}

// --- The window: opened at the desktop's whole scale, every frame pixel a square ---

constexpr int32_t FrameWidth = 640;
constexpr int32_t FrameHeight = 480;

class DesktopScaledWindow : public DesktopDpiOnX {
protected:
  void SetUp() override {
    DesktopDpiOnX::SetUp();
    std::string Error;
    ASSERT_TRUE(Application.Initialize(Error)) << Error;
  }
  // Runs after the test body has returned, so the window local to the body is already destroyed
  // when SDL's video is shut down.
  void TearDown() override { QuitSdlVideo(); }

  // A window sized to the frame as the graphics device sizes it, given one frame of Pattern;
  // its client size after, and what the screen shows there.
  void ShowOneFrame(TSdlWindow& Window, const std::vector<uint32_t>& Pattern, int32_t& Width,
                    int32_t& Height, std::vector<uint32_t>& Screen) {
    Window.Show();
    // The size asked for is that of the frame, unscaled; the window applies the desktop's scale
    // itself. That is why the client size is read back further down instead of being assumed.
    ASSERT_TRUE(Window.MoveOuter(8, 8, FrameWidth, FrameHeight));
    std::optional<TLentFrame> Lent = Window.LendFrame(FrameWidth, FrameHeight);
    ASSERT_TRUE(Lent);
    // Pitch counts pixels here and may be wider than the frame, while Pattern's rows follow each
    // other without a gap, so the two indexes are worked out separately.
    for (int32_t Y = 0; Y < FrameHeight; ++Y)
      for (int32_t X = 0; X < FrameWidth; ++X)
        Lent->Pixels[Y * Lent->Pitch + X] = Pattern[static_cast<size_t>(Y * FrameWidth + X)];
    Window.PresentLent();
    const RECT Client = Window.ClientRect();
    Width = Client.right - Client.left;
    Height = Client.bottom - Client.top;
    std::string Error;
    // gtest's fatal assertions need a function returning void, so the results leave through
    // reference parameters. A failure ends only this function, and callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(ReadWindowPixels(Window.NativeWindowId(), Width, Height, Screen, Error)) << Error;
  }
};

// Neighbouring pixels differ: a step right changes red by 7 and a step down by 1, modulo 256.
// Pixel (1, 0) is 0x07030B and (0, 1) is 0x01050B, so a square that is shifted or of the wrong
// size shows up. The top byte stays 0.
std::vector<uint32_t> Pattern() {
  std::vector<uint32_t> Pixels;
  for (int32_t Y = 0; Y < FrameHeight; ++Y)
    for (int32_t X = 0; X < FrameWidth; ++X)
      Pixels.push_back(static_cast<uint32_t>((X * 7 + Y) & 0xFF) << 16 |
                       static_cast<uint32_t>((Y * 5 + X * 3) & 0xFF) << 8 |
                       static_cast<uint32_t>(((X ^ Y) * 11) & 0xFF));
  return Pixels;
}

// Screen pixels that are not frame pixel (X / Scale, Y / Scale).
int32_t SquareMismatches(const std::vector<uint32_t>& Screen, const std::vector<uint32_t>& Frame,
                         int32_t Scale) {
  // Screen must hold exactly FrameWidth * Scale by FrameHeight * Scale pixels, so callers check
  // the client size first. At scale 2, screen pixel (5, 3) has index 3 * 1280 + 5 = 3845 and must
  // match frame pixel (2, 1), index 642. The frame's top byte is 0, so it is set to 0xFF before
  // comparing.
  int32_t Mismatches = 0;
  for (int32_t Y = 0; Y < FrameHeight * Scale; ++Y)
    for (int32_t X = 0; X < FrameWidth * Scale; ++X)
      if (Screen[static_cast<size_t>(Y * FrameWidth * Scale + X)] !=
          (Frame[static_cast<size_t>(Y / Scale * FrameWidth + X / Scale)] | 0xFF000000u))
        ++Mismatches;
  return Mismatches;
}

// What the desktop says and the scale the window must open at. 144 DPI is one and a half times 96
// and stays at 1. 288 DPI asks for 3, which is 1920 x 1440; 2 gives 1280 x 960, which the test's
// screen can hold.
struct TDesktopCase {
  const char* Name;
  const char* Resources;  // nullptr: the database as it is
  const char* GdkScale;   // nullptr: unset
  int32_t Scale;
};

// DesktopScaledWindow already derives from testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class DesktopScaledWindowCases : public DesktopScaledWindow,
                                 public testing::WithParamInterface<TDesktopCase> {};

TEST_P(DesktopScaledWindowCases, OpensAtTheWholeScaleWithSquarePixels) {
  ASSERT_TRUE(HasProgram("import"));
  const TDesktopCase& Case = GetParam();
  // Optionals let a case leave a source alone and still keep the others set until the test ends.
  // They are declared before the window and so are undone after it is gone.
  std::optional<TResourceDatabase> Resources;
  if (Case.Resources != nullptr) Resources.emplace(Case.Resources);
  std::optional<TGdkScale> Gdk;
  if (Case.GdkScale != nullptr) Gdk.emplace(Case.GdkScale);
  // The starting rectangle is deliberately not the frame's size, so the size checked below has to
  // come from the MoveOuter in ShowOneFrame.
  TSdlWindow Window("scaled", RECT{8, 8, 8 + 319, 8 + 200});
  const std::vector<uint32_t> Frame = Pattern();
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Screen;
  ASSERT_NO_FATAL_FAILURE(ShowOneFrame(Window, Frame, Width, Height, Screen));
  // These two must be fatal: SquareMismatches indexes Screen by the expected size and would read
  // past its end if the window were smaller.
  ASSERT_EQ(Width, FrameWidth * Case.Scale);
  ASSERT_EQ(Height, FrameHeight * Case.Scale);
  EXPECT_EQ(SquareMismatches(Screen, Frame, Case.Scale), 0);
  // The device still has its 640 x 480 frame.
  std::vector<uint32_t> Kept;
  int32_t KeptWidth = 0;
  int32_t KeptHeight = 0;
  // Scaling concerns only what the screen shows; the frame read back from the window keeps its own
  // size at each scale.
  ASSERT_TRUE(ReadPresentedFrame(&Window, Kept, KeptWidth, KeptHeight));
  EXPECT_EQ(KeptWidth, FrameWidth);
  EXPECT_EQ(KeptHeight, FrameHeight);
}

// The test's screen is 1280 x 1024: three times the frame does not fit there.
INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopScaledWindowCases,
    testing::Values(TDesktopCase{"Unscaled", nullptr, nullptr, 1},
                    TDesktopCase{"XftDpi192", "Xft.dpi:\t192\n", nullptr, 2},
                    TDesktopCase{"GdkScale2", nullptr, "2", 2},
                    TDesktopCase{"XftDpi144StaysAtOne", "Xft.dpi:\t144\n", nullptr, 1},
                    TDesktopCase{"XftDpi288IsCutToWhatTheScreenHolds", "Xft.dpi:\t288\n",
                                 nullptr, 2}),
    [](const testing::TestParamInfo<TDesktopCase>& Info) { return std::string(Info.param.Name); });

TEST_F(DesktopScaledWindow, HandResizingAfterwardsKeepsTheFittingRule) {
  const TGdkScale Scale("2");
  TSdlWindow Window("scaled", RECT{8, 8, 8 + 319, 8 + 200});
  const std::vector<uint32_t> Frame = Pattern();
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Screen;
  ASSERT_NO_FATAL_FAILURE(ShowOneFrame(Window, Frame, Width, Height, Screen));
  // Shows that the desktop's scale was applied first; without it the final checks would also pass
  // for a window that had never been scaled. The next MoveOuter repeats the arguments used in
  // ShowOneFrame, but now the size is taken as it stands.
  ASSERT_EQ(Width, FrameWidth * 2);
  // Sized back by hand to the frame, the window stays there frame after frame.
  ASSERT_TRUE(Window.MoveOuter(8, 8, FrameWidth, FrameHeight));
  // Two full rounds of lending and presenting, so that a window which jumps back to 1280 x 960
  // only on a later frame is caught too.
  for (int Tick = 0; Tick < 2; ++Tick) {
    ASSERT_TRUE(Window.LendFrame(FrameWidth, FrameHeight));
    Window.PresentLent();
  }
  const RECT Client = Window.ClientRect();
  EXPECT_EQ(Client.right - Client.left, FrameWidth);
  EXPECT_EQ(Client.bottom - Client.top, FrameHeight);
}

}  // namespace

// Compares a frame from the Windows build with one from the Linux build of the same
// scenario: frame-diff --ticks N [--keys SCRIPT] [--level N] NAME FIRST.rgb SECOND.rgb, each
// file 640 x 480 raw 8-bit RGB. It replays the scenario to find the eye of the last frame, and
// so the shadow quads whose edges may differ; every other pixel must match. Prints the
// differing pixels and the largest channel difference; exit status 1 on a mismatch.
//
// A screenshot of the running game, taken at a tick nobody knows: frame-diff --find-tick MAX
// [--scale K] [--level N] NAME SHOT.rgb, SHOT being 640K x 480K. Every K x K block of it must
// be one colour (the frame enlarged crisply); the game is then played tick by tick, with no
// key held, up to MAX ticks, and the shot must equal one of its frames but for ties.
//
// An option of one mode given to the other is refused (exit status 2), never ignored.
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/UGameMain.h"
#include "game/UGameOptions.h"
#include "platform/input/KeyState.h"
#include "platform/Window.h"
#include "tests/windows/ShadowTies.h"
#include "tools/maze-capture/HoldKeys.h"
#include "tools/maze-capture/KeyScript.h"
#include "world/UTileMap.h"
#include "world/UWorld.h"

namespace {

constexpr int32_t Width = 640;
constexpr int32_t Height = 480;
// Ties fall every few pixels along a shadow edge that meets pixel centres exactly; more
// than this means edges are drawn apart, not ties broken differently.
constexpr int32_t TieLimit = 64;

// A frame enlarged Scale times, read back at its own size. Blocks counts the Scale x Scale
// blocks that are not one colour: a smooth stretch instead of a crisp one.
std::vector<uint32_t> ReadRgb(const std::string& FileName, int32_t Scale, int32_t& Blocks) {
  std::ifstream File(FileName, std::ios::binary);
  if (!File) throw std::runtime_error(FileName + ": cannot be opened");
  const std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(File)),
                                   std::istreambuf_iterator<char>());
  const size_t ShotWidth = static_cast<size_t>(Width) * static_cast<size_t>(Scale);
  if (Bytes.size() != ShotWidth * static_cast<size_t>(Height * Scale) * 3)
    throw std::runtime_error(FileName + ": not a " + std::to_string(Width * Scale) + " x " +
                             std::to_string(Height * Scale) + " raw RGB picture");
  const auto At = [&Bytes, ShotWidth](size_t X, size_t Y) {
    const size_t Index = (Y * ShotWidth + X) * 3;
    return uint32_t{Bytes[Index]} << 16 | uint32_t{Bytes[Index + 1]} << 8 | Bytes[Index + 2];
  };
  Blocks = 0;
  std::vector<uint32_t> Pixels(static_cast<size_t>(Width) * Height);
  for (size_t Y = 0; Y < static_cast<size_t>(Height); ++Y)
    for (size_t X = 0; X < static_cast<size_t>(Width); ++X) {
      const size_t S = static_cast<size_t>(Scale);
      const uint32_t Colour = At(X * S, Y * S);
      bool Uniform = true;
      for (size_t DY = 0; DY < S; ++DY)
        for (size_t DX = 0; DX < S; ++DX) Uniform = Uniform && At(X * S + DX, Y * S + DY) == Colour;
      if (!Uniform) ++Blocks;
      Pixels[Y * static_cast<size_t>(Width) + X] = Colour;
    }
  return Pixels;
}

std::vector<uint32_t> ReadRgb(const std::string& FileName) {
  int32_t Blocks = 0;
  return ReadRgb(FileName, 1, Blocks);
}

// The shadow quads of the frame the game drew last.
std::vector<TShadowQuad> ShadowsNow(TGameMain& Game) {
  std::vector<TShadowQuad> Quads;
  for (int32_t Row = 0; Row < TileMap->Height(); ++Row)
    for (int32_t Col = 0; Col < TileMap->Width(); ++Col)
      if (!TileMap->IsFree(Col, Row)) {
        const auto Left = static_cast<float>(Col * TileSize);
        const auto Top = static_cast<float>(Row * TileSize);
        TShadowQuad Quad{};
        Game.ShadowQuad(EyeX, EyeY, Left, Top, Left + TileSize, Top + TileSize, Quad);
        Quads.push_back(Quad);
      }
  return Quads;
}

// The game on an offscreen window, finished and forgotten when done.
class TReplay {
public:
  explicit TReplay(int32_t Level) : FWindow(CreateOffscreenWindow(Width, Height)) {
    Game.Level = Level;
    Game.Setup(FWindow, Width, Height, 16, false);
  }
  ~TReplay() {
    ReleaseAllKeys();
    Game.Finish();
    DestroyOffscreenWindow(FWindow);
  }
  TReplay(const TReplay&) = delete;
  TReplay& operator=(const TReplay&) = delete;

  // The last presented frame as 0xRRGGBB.
  std::vector<uint32_t> Frame() const {
    std::vector<uint32_t> Pixels;
    int32_t FrameWidth = 0, FrameHeight = 0;
    if (!ReadPresentedFrame(FWindow, Pixels, FrameWidth, FrameHeight) || FrameWidth != Width ||
        FrameHeight != Height)
      throw std::runtime_error("the replay presented no frame");
    for (uint32_t& Pixel : Pixels) Pixel &= 0xFFFFFFu;
    return Pixels;
  }

  TGameMain Game;

private:
  HWND FWindow;
};

// Runs the scenario and answers the shadow quads of its last frame.
std::vector<TShadowQuad> ReplayShadows(int32_t Ticks, const TKeyScript& Keys, int32_t Level) {
  TReplay Replay(Level);
  for (int32_t Tick = 0; Tick < Ticks; ++Tick) {
    HoldKeys(Keys.KeysAt(Tick));
    Replay.Game.Tick();
  }
  ReleaseAllKeys();
  return ShadowsNow(Replay.Game);
}

// Plays up to MaxTicks ticks with no key held and answers the first tick whose frame equals
// Shot but for ties, with its comparison; or 0, with the closest frame's differing pixels.
int32_t FindTick(std::span<const uint32_t> Shot, int32_t MaxTicks, int32_t Level,
                 TFrameDiff& Diff) {
  TReplay Replay(Level);
  Diff = TFrameDiff{};
  Diff.Differing = -1;
  for (int32_t Tick = 1; Tick <= MaxTicks; ++Tick) {
    Replay.Game.Tick();
    const std::vector<uint32_t> Frame = Replay.Frame();
    int32_t Differing = 0;
    for (size_t Index = 0; Index < Frame.size(); ++Index) Differing += Frame[Index] != Shot[Index];
    // Telling ties from other differences is slow; most frames fail on the count alone.
    if (Differing <= TieLimit) {
      TFrameDiff Now = DiffFrames(Shot, Frame, Width, Height, ShadowsNow(Replay.Game));
      if (Now.Unexplained == 0) {
        Diff = std::move(Now);
        return Tick;
      }
    }
    if (Diff.Differing < 0 || Differing < Diff.Differing) Diff.Differing = Differing;
  }
  return 0;
}

constexpr char Usage[] =
    "usage: frame-diff --ticks N [--keys SCRIPT] [--level N] NAME FIRST.rgb SECOND.rgb"
    " | frame-diff --find-tick MAX [--scale K] [--level N] NAME SHOT.rgb";

int32_t ParseCount(const std::string& Text) {
  int32_t Count = -1;
  const auto [Stop, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Count);
  if (Error != std::errc() || Stop != Text.data() + Text.size() || Count < 1 || Count > 1000000)
    throw std::runtime_error("bad count '" + Text + "'");
  return Count;
}

int32_t ParseTicks(const std::string& Text) {
  int32_t Ticks = -1;
  const auto [Stop, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Ticks);
  if (Error != std::errc() || Stop != Text.data() + Text.size() || Ticks < 0)
    throw std::runtime_error("bad tick count '" + Text + "'");
  return Ticks;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> Args(argv + 1, argv + argc);
  try {
    int32_t Ticks = 0;
    TKeyScript Keys;
    int32_t Level = FirstLevel;
    int32_t MaxTicks = 0;
    int32_t Scale = 1;
    // Each mode's own options, so that one given to the other mode is refused, not ignored.
    std::vector<std::string> CompareOptions;
    std::vector<std::string> FindOptions;
    std::vector<std::string> Files;
    for (size_t Index = 0; Index < Args.size(); ++Index) {
      const std::string& Arg = Args[Index];
      if (Arg == "--ticks" && Index + 1 < Args.size()) {
        Ticks = ParseTicks(Args[++Index]);
        CompareOptions.push_back(Arg);
      } else if (Arg == "--keys" && Index + 1 < Args.size()) {
        Keys = TKeyScript::Parse(Args[++Index]);
        CompareOptions.push_back(Arg);
      } else if (Arg == "--find-tick" && Index + 1 < Args.size()) {
        MaxTicks = ParseCount(Args[++Index]);
        FindOptions.push_back(Arg);
      } else if (Arg == "--scale" && Index + 1 < Args.size()) {
        Scale = ParseCount(Args[++Index]);
        FindOptions.push_back(Arg);
      } else if (Arg == "--level" && Index + 1 < Args.size()) {
        Level = ParseLevel(Args[++Index]);
      } else if (Arg.starts_with("--")) {
        throw std::runtime_error("unknown option '" + Arg + "', or its value is missing");
      } else {
        Files.push_back(Arg);
      }
    }
    if (MaxTicks > 0 && !CompareOptions.empty())
      throw std::runtime_error(CompareOptions.front() +
                               " has no meaning with --find-tick, which plays with no key held"
                               " and finds the tick itself");
    if (MaxTicks == 0 && !FindOptions.empty())
      throw std::runtime_error(FindOptions.front() + " is for --find-tick only");
    if (MaxTicks > 0) {
      if (Files.size() != 2) throw std::runtime_error(Usage);
      int32_t Blocks = 0;
      const std::vector<uint32_t> Shot = ReadRgb(Files[1], Scale, Blocks);
      if (Blocks > 0) {
        std::cout << Files[0] << ": " << Blocks << " of the " << Scale << " x " << Scale
                  << " blocks are not one colour: the frame is not enlarged crisply\n";
        return 1;
      }
      TFrameDiff Diff;
      const int32_t Tick = FindTick(Shot, MaxTicks, Level, Diff);
      const int32_t Area = Scale * Scale;
      if (Tick == 0) {
        std::cout << Files[0] << ": equals no frame of the first " << MaxTicks
                  << " ticks; the closest differs in " << Diff.Differing << " pixels\n";
        return 1;
      }
      std::cout << Files[0] << ": the frame of tick " << Tick << " enlarged " << Scale
                << " times but for " << Diff.Differing * Area << " differing pixels ("
                << Diff.Differing
                << " shadow-edge ties of the frame), largest channel difference "
                << Diff.LargestChannel << '\n';
      return 0;
    }
    if (Files.size() != 3) throw std::runtime_error(Usage);
    const std::vector<uint32_t> First = ReadRgb(Files[1]);
    const std::vector<uint32_t> Second = ReadRgb(Files[2]);
    const std::vector<TShadowQuad> Quads = ReplayShadows(Ticks, Keys, Level);
    const TFrameDiff Diff = DiffFrames(First, Second, Width, Height, Quads);
    std::cout << Files[0] << ": " << Diff.Differing << " differing pixels, largest channel difference "
              << Diff.LargestChannel << '\n';
    if (Diff.Unexplained > 0) {
      std::cout << Files[0] << ": " << Diff.Unexplained
                << " differing pixels are not shadow-edge ties, first at";
      for (const auto& [X, Y] : Diff.Samples) std::cout << " (" << X << ',' << Y << ')';
      std::cout << '\n';
      return 1;
    }
    if (Diff.Differing > TieLimit) {
      std::cout << Files[0] << ": more than " << TieLimit << " shadow-edge ties\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& Error) {
    std::cerr << "frame-diff: " << Error.what() << '\n';
    return 2;
  }
}

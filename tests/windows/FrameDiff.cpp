// Compares a frame from the Windows build with one from the Linux build of the same
// scenario: frame-diff --ticks N [--keys SCRIPT] [--level N] NAME FIRST.rgb SECOND.rgb, each
// file 640 x 480 raw 8-bit RGB. It replays the scenario to find the eye of the last frame, and
// so the shadow quads whose edges may differ; every other pixel must match. Prints the
// differing pixels and the largest channel difference; exit status 1 on a mismatch.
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
#include "platform/KeyState.h"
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

std::vector<uint32_t> ReadRgb(const std::string& FileName) {
  std::ifstream File(FileName, std::ios::binary);
  if (!File) throw std::runtime_error(FileName + ": cannot be opened");
  const std::vector<uint8_t> Bytes((std::istreambuf_iterator<char>(File)),
                                   std::istreambuf_iterator<char>());
  if (Bytes.size() != static_cast<size_t>(Width) * Height * 3)
    throw std::runtime_error(FileName + ": not a 640 x 480 raw RGB frame");
  std::vector<uint32_t> Pixels(static_cast<size_t>(Width) * Height);
  for (size_t Index = 0; Index < Pixels.size(); ++Index)
    Pixels[Index] = uint32_t{Bytes[Index * 3]} << 16 | uint32_t{Bytes[Index * 3 + 1]} << 8 |
                    Bytes[Index * 3 + 2];
  return Pixels;
}

// Runs the scenario and answers the shadow quads of its last frame.
std::vector<TShadowQuad> ReplayShadows(int32_t Ticks, const TKeyScript& Keys, int32_t Level) {
  HWND Window = CreateOffscreenWindow(Width, Height);
  TGameMain Game;
  Game.Level = Level;
  Game.Setup(Window, Width, Height, 16, false);
  for (int32_t Tick = 0; Tick < Ticks; ++Tick) {
    HoldKeys(Keys.KeysAt(Tick));
    Game.Tick();
  }
  ReleaseAllKeys();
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
  Game.Finish();
  DestroyOffscreenWindow(Window);
  return Quads;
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
    std::vector<std::string> Files;
    for (size_t Index = 0; Index < Args.size(); ++Index) {
      if (Args[Index] == "--ticks" && Index + 1 < Args.size()) {
        Ticks = ParseTicks(Args[++Index]);
      } else if (Args[Index] == "--keys" && Index + 1 < Args.size()) {
        Keys = TKeyScript::Parse(Args[++Index]);
      } else if (Args[Index] == "--level" && Index + 1 < Args.size()) {
        Level = ParseLevel(Args[++Index]);
      } else {
        Files.push_back(Args[Index]);
      }
    }
    if (Files.size() != 3)
      throw std::runtime_error("usage: frame-diff --ticks N [--keys SCRIPT] [--level N] NAME FIRST.rgb SECOND.rgb");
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

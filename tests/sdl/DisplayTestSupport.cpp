// Display helpers for the SDL tests.
#include "tests/sdl/DisplayTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// Runs shell commands through popen and builds the program check and the window grab on top of
// that. HasProgram and ReadWindowPixels both go through RunCommand, which reports success only for
// a zero exit status, while HasDisplay just looks at the environment. The deleter covers an early
// exit, such as an exception from a growing string; on the normal path RunCommand takes the pipe
// back and closes it itself.
struct TPipeCloser {
  void operator()(FILE* Pipe) const { pclose(Pipe); }
};
}  // namespace

::testing::AssertionResult HasDisplay() {
  const char* Display = std::getenv("DISPLAY");
  if (Display != nullptr && Display[0] != '\0') return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "DISPLAY is not set: these tests need an X display (the test stages start Xvfb)";
}

::testing::AssertionResult HasProgram(const std::string& Name) {
  std::string Ignored;
  if (RunCommand("command -v " + Name + " >/dev/null 2>&1", Ignored))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "'" << Name << "' is not on the PATH (the test stages install it)";
}

bool RunCommand(const std::string& Command, std::string& Output) {
  Output.clear();
  FILE* Raw = popen(Command.c_str(), "r");
  if (Raw == nullptr) return false;
  std::unique_ptr<FILE, TPipeCloser> Pipe(Raw);
  char Buffer[65536];
  size_t Count = 0;
  // Appends by count, not as a C string, since pixel data may hold zero bytes.
  while ((Count = std::fread(Buffer, 1, sizeof Buffer, Pipe.get())) > 0) {
    Output.append(Buffer, Count);
  }
  // release() gives up ownership first, so the pipe is closed once; the status is known only from
  // pclose, which waits for the command to end.
  const int Status = pclose(Pipe.release());
  return Status == 0;
}

bool ReadWindowPixels(uint64_t WindowId, int32_t Width, int32_t Height,
                      std::vector<uint32_t>& Pixels, std::string& Error) {
  // ImageMagick grabs the window with XGetImage: what the X server holds, not our copy.
  std::string Raw;
  const std::string Command =
      "import -silent -window " + std::to_string(WindowId) + " -depth 8 rgb:- 2>/dev/null";
  if (!RunCommand(Command, Raw)) {
    Error = "failed: " + Command;
    return false;
  }
  const size_t Count = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  // Raw RGB has no header, so the length alone shows a window of another size: 320 x 200 must give
  // 192000 bytes.
  if (Raw.size() != Count * 3) {
    Error = "the grab holds " + std::to_string(Raw.size()) + " bytes, not " +
            std::to_string(Count * 3);
    return false;
  }
  Pixels.resize(Count);
  for (size_t Index = 0; Index < Count; ++Index) {
    const auto Red = static_cast<uint8_t>(Raw[Index * 3]);
    const auto Green = static_cast<uint8_t>(Raw[Index * 3 + 1]);
    const auto Blue = static_cast<uint8_t>(Raw[Index * 3 + 2]);
    // Bytes C0 80 40 become 0xFFC08040.
    Pixels[Index] = 0xFF000000u | (uint32_t{Red} << 16) | (uint32_t{Green} << 8) | Blue;
  }
  return true;
}

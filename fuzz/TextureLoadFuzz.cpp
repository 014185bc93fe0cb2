// libFuzzer harness: arbitrary bytes as the file of a whole load into the software device,
// in the keyed mode the game uses and in the native mode.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "gfx/UD3DDevice.h"
#include "gfx/UGfxDevice.h"
#include "gfx/UTextureLoader.h"
#include "platform/Window.h"
#include "util/image/ImageError.h"

namespace {

// One device for the whole run: set-up is far slower than a load.
TD3DDevice& Device() {
  static const HWND Window = CreateOffscreenWindow(64, 64);
  static const std::unique_ptr<TD3DDevice> Instance = [] {
    auto Made = std::make_unique<TD3DDevice>(Window);
    if (!Made->Initialize(64, 64, 32, false)) std::abort();
    return Made;
  }();
  return *Instance;
}

// The loader reads files; each process writes its own. JPEG data gets the name that sends
// it to the JPEG reader, everything else goes to the bitmap reader.
std::string WriteInput(const uint8_t* Data, size_t Size) {
  const bool Jpeg = Size >= 2 && Data[0] == 0xFF && Data[1] == 0xD8;
  const std::string Name = "/tmp/maze-fuzz-load-" + std::to_string(::getpid()) +
                           (Jpeg ? ".jpg" : ".bmp");
  std::ofstream(Name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(Data), static_cast<std::streamsize>(Size));
  return Name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string Name = WriteInput(Data, Size);
  for (const bool Keyed : {true, false}) {
    try {
      TTextureInfo* Info = LoadImageTexture(Device(), Name, Keyed, 255);
      if (Info != nullptr) Device().FreeTexture(Info);
    } catch (const TImageError&) {
      // A refused file is a correct answer; only crashes, leaks and undefined behaviour count.
    }
  }
  ::unlink(Name.c_str());
  return 0;
}

// The scale-and-present step of a full-screen frame at scales 2, 3 and 4: the 640 x 480
// frame enlarged by our whole-number scaler, by SDL's scaled blit with the black fill it
// needed every tick before, and, when a display is there (DISPLAY), the whole step through the
// window: lend a frame, present it in a client area of 640 x 480 times the scale. The
// window's figure is this process's time only; what the X server spends is the measuring
// script's (scripts/measure-game.sh --fullscreen). Run: build/bench/bench-present
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/WholeScale.h"
#include "platform/Win32Api.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"

namespace {

constexpr int32_t Width = 640;
constexpr int32_t Height = 480;

std::vector<uint32_t> Frame() {
  std::vector<uint32_t> Pixels(static_cast<size_t>(Width) * Height);
  for (size_t I = 0; I < Pixels.size(); ++I) Pixels[I] = static_cast<uint32_t>(I * 2654435761u);
  return Pixels;
}

void BM_ScaleWhole(benchmark::State& State) {
  const auto Scale = static_cast<int32_t>(State.range(0));
  const std::vector<uint32_t> Source = Frame();
  // The target has a full-screen window's pitch, wider than the frame, as the screen's has.
  const int32_t Pitch = Width * Scale + 128;
  std::vector<uint32_t> Target(static_cast<size_t>(Pitch) * static_cast<size_t>(Height * Scale));
  for (auto _ : State) {
    ScaleWhole(Source, Width, Width, Height, Scale, Target, Pitch);
    benchmark::DoNotOptimize(Target.data());
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * int64_t{Width} * Height * Scale * Scale * 4);
}
BENCHMARK(BM_ScaleWhole)->DenseRange(2, 4)->Unit(benchmark::kMicrosecond);

// What each full-screen tick did before: the whole target blackened, then SDL's scaled blit.
void BM_SdlFillAndBlitScaled(benchmark::State& State) {
  const auto Scale = static_cast<int32_t>(State.range(0));
  std::vector<uint32_t> Source = Frame();
  SDL_Surface* From = SDL_CreateRGBSurfaceWithFormatFrom(Source.data(), Width, Height, 32,
                                                         Width * 4, SDL_PIXELFORMAT_RGB888);
  // The screen of that scale's full-screen size: 1280x1024, 2560x1440, 3840x2160.
  const int32_t ScreenWidth = Scale == 2 ? 1280 : Scale == 3 ? 2560 : 3840;
  const int32_t ScreenHeight = Scale == 2 ? 1024 : Scale == 3 ? 1440 : 2160;
  SDL_Surface* To = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32,
                                                   SDL_PIXELFORMAT_RGB888);
  if (From == nullptr || To == nullptr) {
    State.SkipWithError("SDL could not make the surfaces");
  } else {
    SDL_SetSurfaceBlendMode(From, SDL_BLENDMODE_NONE);
    SDL_Rect Dest{(ScreenWidth - Width * Scale) / 2, (ScreenHeight - Height * Scale) / 2,
                  Width * Scale, Height * Scale};
    for (auto _ : State) {
      SDL_FillRect(To, nullptr, 0);
      SDL_BlitScaled(From, nullptr, To, &Dest);
      benchmark::ClobberMemory();
    }
  }
  SDL_FreeSurface(To);
  SDL_FreeSurface(From);
}
BENCHMARK(BM_SdlFillAndBlitScaled)->DenseRange(2, 4)->Unit(benchmark::kMicrosecond);

// The whole step through a real window: lending waits for the server to have read the frame
// shown two presents ago, so a server that falls behind shows here too. Changing 1 gives each
// present a frame other than the last in every pixel: all of it is enlarged and put; 2 changes
// about what one tick of a walk changes (measured on the game's frames): runs of 100 pixels in
// two rows of three, those of 16 rows within 120 columns, somewhere else for the next 16; 0
// gives the same frame each time, as standing does, and only the comparison with the frame on
// show is left.
void BM_PresentFullScreenFrame(benchmark::State& State) {
  const auto Scale = static_cast<int32_t>(State.range(0));
  const int64_t Changing = State.range(1);
  std::string Error;
  if (SDL_getenv("DISPLAY") == nullptr || !InitializeSdlVideo(Error)) {
    State.SkipWithError("no display (DISPLAY unset, or SDL could not open it)");
    return;
  }
  {
    TSdlWindow Window("present", RECT{0, 0, Width * Scale, Height * Scale});
    Window.Show();
    Window.MoveOuter(0, 0, Width * Scale, Height * Scale);
    const std::vector<uint32_t> Source = Frame();
    std::vector<uint32_t> Other = Source;
    if (Changing == 1) {
      for (uint32_t& Pixel : Other) Pixel ^= 0x00010101u;
    } else {
      for (int32_t Row = 24; Row < 432; ++Row) {
        if (Row % 3 == 0) continue;
        const int32_t Start = 24 + (Row / 16 * 97) % 310 + Row % 5 * 5;
        for (int32_t Column = Start; Column < Start + 100; ++Column)
          Other[static_cast<size_t>(Row) * Width + static_cast<size_t>(Column)] ^= 0x00010101u;
      }
    }
    bool Odd = false;
    for (auto _ : State) {
      const std::vector<uint32_t>& Drawn = Changing != 0 && Odd ? Other : Source;
      Odd = !Odd;
      const std::optional<TLentFrame> Lent = Window.LendFrame(Width, Height);
      if (!Lent) {
        State.SkipWithError("the window lent no frame");
        break;
      }
      for (int32_t Row = 0; Row < Height; ++Row)
        std::copy_n(Drawn.data() + static_cast<ptrdiff_t>(Row) * Width, Width,
                    Lent->Pixels + static_cast<ptrdiff_t>(Row) * Lent->Pitch);
      Window.PresentLent();
    }
  }
  QuitSdlVideo();
}
BENCHMARK(BM_PresentFullScreenFrame)
    ->ArgsProduct({{2, 3, 4}, {0, 1, 2}})
    ->ArgNames({"scale", "changing"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The game's own tick on an offscreen window: set-up as the game does it, then Update and
// Render through the Direct3D 9 device and the software renderer, together and apart.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

#include "game/UGameMain.h"
#include "platform/GameFrame.h"
#include "platform/Window.h"

namespace {

constexpr int32_t Width = GameFrameWidth;
constexpr int32_t Height = GameFrameHeight;

// The game reads ./tiles.bmp; the benchmark runs from the repository's assets.
class TBenchGame {
public:
  TBenchGame() : FWindow(CreateOffscreenWindow(Width, Height)) {
    const std::filesystem::path Previous = std::filesystem::current_path();
    std::filesystem::current_path(MAZE_ASSETS_DIR);
    FGame.Setup(FWindow, Width, Height, 16, false);
    std::filesystem::current_path(Previous);
  }
  ~TBenchGame() {
    FGame.Finish();
    DestroyOffscreenWindow(FWindow);
  }
  TGameMain& Game() { return FGame; }

private:
  HWND FWindow;
  TGameMain FGame;
};

void BM_GameTick(benchmark::State& State) {
  TBenchGame Bench;
  for (auto _ : State) Bench.Game().Tick();
}
BENCHMARK(BM_GameTick)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_GameUpdate(benchmark::State& State) {
  TBenchGame Bench;
  for (auto _ : State) Bench.Game().Update();
}
BENCHMARK(BM_GameUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GameRender(benchmark::State& State) {
  TBenchGame Bench;
  Bench.Game().Update();
  for (auto _ : State) Bench.Game().Render();
}
BENCHMARK(BM_GameRender)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

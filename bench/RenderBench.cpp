// The game's frame drawn through the software Direct3D 9, pass by pass and whole, and the same
// frame through SDL2's own software renderer, so that the ratio between the two shows.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "bench/RenderFrameScene.h"
#include "gfx/D3DFixedStates.h"
#include "platform/D3D9Api.h"
#include "platform/Window.h"

namespace {

struct TSpriteVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
  float U, V;
};
struct TFillVertex {
  float X, Y, Z, Rhw;
  uint32_t Color;
};

// A device on an offscreen window, set up with the game device's states.
class TSoftRenderer {
public:
  explicit TSoftRenderer(const TBenchFrame& Frame) : FFrame(Frame) {
    FWindow = CreateOffscreenWindow(TBenchFrame::Width, TBenchFrame::Height);
    FD3D = Direct3DCreate9(31);
    D3DPRESENT_PARAMETERS Params{};
    Params.BackBufferWidth = TBenchFrame::Width;
    Params.BackBufferHeight = TBenchFrame::Height;
    Params.BackBufferCount = 1;
    Params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    Params.Windowed = 1;
    if (FD3D == nullptr || FD3D->CreateDevice(0, D3DDEVTYPE_HAL, FWindow, 0x20, &Params,
                                              &FDevice) != D3D_OK)
      throw std::runtime_error("RenderBench: cannot create the software device");
    IDirect3DDevice9& D = *FDevice;
    SetFixedStates(D);
    D.CreateTexture(TBenchFrame::SheetWidth, TBenchFrame::SheetHeight, 0, 0, D3DFMT_A8R8G8B8,
                    D3DPOOL_MANAGED, &FSheet, nullptr);
    D3DLOCKED_RECT Locked{};
    if (FSheet == nullptr || FSheet->LockRect(0, &Locked, nullptr, 0) != D3D_OK)
      throw std::runtime_error("RenderBench: cannot fill the tile sheet");
    for (int32_t Row = 0; Row < TBenchFrame::SheetHeight; ++Row)
      std::memcpy(static_cast<uint8_t*>(Locked.pBits) + Row * Locked.Pitch,
                  Frame.Sheet.data() + Row * TBenchFrame::SheetWidth, TBenchFrame::SheetWidth * 4);
    FSheet->UnlockRect(0);
  }
  ~TSoftRenderer() {
    FSheet->Release();
    FDevice->Release();
    FD3D->Release();
    DestroyOffscreenWindow(FWindow);
  }

  void Clear() { FDevice->Clear(0, nullptr, D3DCLEAR_TARGET, TBenchFrame::ClearColor, 1, 0); }
  void Sprites(const std::vector<TBenchSprite>& Sprites) {
    for (const TBenchSprite& S : Sprites) Sprite(S);
  }
  void Shadows() {
    // Shadows unbind the sheet; the next sprite binds it again, as the game's device does.
    FDevice->SetTexture(0, nullptr);
    FBound = false;
    for (const auto& Quad : FFrame.Shadows) {
      TFillVertex Fan[4];
      for (int I = 0; I < 4; ++I) Fan[I] = {Quad[2 * I], Quad[2 * I + 1], 0.5f, 1, 0xFF000000u};
      FDevice->SetFVF(0x44);
      FDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Fan, sizeof(TFillVertex));
    }
  }
  // The shadows alone in a scene of their own, so that their merged fills are written.
  void ShadowScene() {
    FDevice->BeginScene();
    Shadows();
    FDevice->EndScene();
  }
  void Actors() {
    FDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    Sprites(FFrame.Actors);
    FDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  }
  void Present() { FDevice->Present(nullptr, nullptr, nullptr, nullptr); }

  void Frame(bool WithPresent = true) {
    Clear();
    FDevice->BeginScene();
    Sprites(FFrame.Floors);
    Shadows();
    Sprites(FFrame.WallBases);
    Actors();
    Sprites(FFrame.WallTops);
    FDevice->EndScene();
    if (WithPresent) Present();
  }

private:
  // As the game's device draws a sprite: the quad (X-0.5, Y-0.5)-(X+23.5, Y+23.5), texture
  // coordinates texel / sheet size.
  void Sprite(const TBenchSprite& S) {
    const float X0 = S.X - 0.5f, Y0 = S.Y - 0.5f, Size = TBenchFrame::TileSize;
    const float U0 = static_cast<float>(S.SrcX) / TBenchFrame::SheetWidth;
    const float V0 = static_cast<float>(S.SrcY) / TBenchFrame::SheetHeight;
    const float DU = Size / TBenchFrame::SheetWidth, DV = Size / TBenchFrame::SheetHeight;
    const TSpriteVertex Quad[4] = {{X0, Y0, 0, 1, S.Color, U0, V0},
                                   {X0 + Size, Y0, 0, 1, S.Color, U0 + DU, V0},
                                   {X0 + Size, Y0 + Size, 0, 1, S.Color, U0 + DU, V0 + DV},
                                   {X0, Y0 + Size, 0, 1, S.Color, U0, V0 + DV}};
    if (!FBound) FDevice->SetTexture(0, FSheet);
    FBound = true;
    FDevice->SetFVF(0x144);
    FDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, Quad, sizeof(TSpriteVertex));
  }

  const TBenchFrame& FFrame;
  HWND FWindow = nullptr;
  IDirect3D9* FD3D = nullptr;
  IDirect3DDevice9* FDevice = nullptr;
  IDirect3DTexture9* FSheet = nullptr;
  bool FBound = false;
};

const TBenchFrame& Frame() {
  static const TBenchFrame Instance = MakeBenchFrame();
  return Instance;
}

void BM_Soft3dFrame(benchmark::State& State) {
  TSoftRenderer Renderer(Frame());
  for (auto _ : State) Renderer.Frame();
}
BENCHMARK(BM_Soft3dFrame)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

// The frame as the running game meets it: ten milliseconds apart, with the caches taken by
// other work in between (here, writing more memory than the caches hold).
void BM_Soft3dFrameColdCaches(benchmark::State& State) {
  TSoftRenderer Renderer(Frame());
  std::vector<uint64_t> Other(8u << 20);  // 64 MB
  uint64_t Value = 0;
  for (auto _ : State) {
    State.PauseTiming();
    for (uint64_t& Word : Other) Word = ++Value;
    State.ResumeTiming();
    Renderer.Frame();
  }
  benchmark::DoNotOptimize(Other.data());
}
// A fixed count: every iteration spends about 10 ms untimed on the caches.
BENCHMARK(BM_Soft3dFrameColdCaches)->Unit(benchmark::kMillisecond)->Iterations(200)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame up to EndScene: the renderer's own work, without the window's copy of the
// presented frame.
void BM_Soft3dFrameWithoutPresent(benchmark::State& State) {
  TSoftRenderer Renderer(Frame());
  for (auto _ : State) Renderer.Frame(false);
}
BENCHMARK(BM_Soft3dFrameWithoutPresent)->Unit(benchmark::kMillisecond)->Repetitions(15)
    ->ReportAggregatesOnly(true);

// One pass at a time: 0 clear, 1 floors, 2 shadows, 3 wall bases and tops, 4 actors, 5 present.
void BM_Soft3dPass(benchmark::State& State) {
  TSoftRenderer Renderer(Frame());
  Renderer.Frame();
  for (auto _ : State) {
    switch (State.range(0)) {
      case 0: Renderer.Clear(); break;
      case 1: Renderer.Sprites(Frame().Floors); break;
      case 2: Renderer.ShadowScene(); break;
      case 3: Renderer.Sprites(Frame().WallBases); Renderer.Sprites(Frame().WallTops); break;
      case 4: Renderer.Actors(); break;
      default: Renderer.Present(); break;
    }
  }
}
BENCHMARK(BM_Soft3dPass)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Sutherland-Hodgman against one side of the target: SDL's edge arithmetic overflows at the
// shadow quads' far corners, so they are clipped to the target first.
std::vector<SDL_FPoint> ClipSide(const std::vector<SDL_FPoint>& In, int Axis, float Limit,
                                 bool KeepBelow) {
  std::vector<SDL_FPoint> Out;
  for (size_t I = 0; I < In.size(); ++I) {
    const SDL_FPoint A = In[I];
    const SDL_FPoint B = In[(I + 1) % In.size()];
    const float Av = Axis == 0 ? A.x : A.y, Bv = Axis == 0 ? B.x : B.y;
    const bool AIn = KeepBelow ? Av <= Limit : Av >= Limit;
    const bool BIn = KeepBelow ? Bv <= Limit : Bv >= Limit;
    if (AIn) Out.push_back(A);
    if (AIn != BIn) {
      const float T = (Limit - Av) / (Bv - Av);
      Out.push_back({A.x + (B.x - A.x) * T, A.y + (B.y - A.y) * T});
    }
  }
  return Out;
}

class TSdlRenderer {
public:
  explicit TSdlRenderer(const TBenchFrame& Frame) : FFrame(Frame) {
    FTarget = SDL_CreateRGBSurfaceWithFormat(0, TBenchFrame::Width, TBenchFrame::Height, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    FRenderer = FTarget ? SDL_CreateSoftwareRenderer(FTarget) : nullptr;
    SDL_Surface* Sheet = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(Frame.Sheet.data()), TBenchFrame::SheetWidth,
        TBenchFrame::SheetHeight, 32, TBenchFrame::SheetWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    FSheet = FRenderer && Sheet ? SDL_CreateTextureFromSurface(FRenderer, Sheet) : nullptr;
    SDL_FreeSurface(Sheet);
    if (FSheet == nullptr) throw std::runtime_error("RenderBench: cannot set up SDL's renderer");
    for (const auto& Quad : Frame.Shadows) {
      std::vector<SDL_FPoint> Polygon;
      for (int I = 0; I < 4; ++I) Polygon.push_back({Quad[2 * I], Quad[2 * I + 1]});
      Polygon = ClipSide(Polygon, 0, 0, false);
      Polygon = ClipSide(Polygon, 0, TBenchFrame::Width, true);
      Polygon = ClipSide(Polygon, 1, 0, false);
      Polygon = ClipSide(Polygon, 1, TBenchFrame::Height, true);
      if (Polygon.size() < 3) continue;
      std::vector<SDL_Vertex> Triangles;
      for (size_t I = 1; I + 1 < Polygon.size(); ++I)
        for (const SDL_FPoint& P : {Polygon[0], Polygon[I], Polygon[I + 1]})
          Triangles.push_back(SDL_Vertex{P, SDL_Color{0, 0, 0, 255}, SDL_FPoint{0, 0}});
      FShadows.push_back(std::move(Triangles));
    }
  }
  ~TSdlRenderer() {
    SDL_DestroyTexture(FSheet);
    SDL_DestroyRenderer(FRenderer);
    SDL_FreeSurface(FTarget);
  }

  void Frame() {
    SDL_SetRenderDrawColor(FRenderer, 0x20, 0x00, 0x80, 0xFF);
    SDL_RenderClear(FRenderer);
    SDL_SetTextureBlendMode(FSheet, SDL_BLENDMODE_NONE);
    Sprites(FFrame.Floors);
    for (const std::vector<SDL_Vertex>& Shadow : FShadows)
      SDL_RenderGeometry(FRenderer, nullptr, Shadow.data(), static_cast<int>(Shadow.size()),
                         nullptr, 0);
    Sprites(FFrame.WallBases);
    SDL_SetTextureBlendMode(FSheet, SDL_BLENDMODE_BLEND);
    Sprites(FFrame.Actors);
    SDL_SetTextureBlendMode(FSheet, SDL_BLENDMODE_NONE);
    Sprites(FFrame.WallTops);
    SDL_RenderPresent(FRenderer);
  }

private:
  void Sprites(const std::vector<TBenchSprite>& Sprites) {
    for (const TBenchSprite& S : Sprites) {
      const Uint8 Level = static_cast<Uint8>(S.Color & 0xFF);
      SDL_SetTextureColorMod(FSheet, Level, Level, Level);
      const SDL_Rect Source{S.SrcX, S.SrcY, TBenchFrame::TileSize, TBenchFrame::TileSize};
      const SDL_Rect Target{S.X, S.Y, TBenchFrame::TileSize, TBenchFrame::TileSize};
      SDL_RenderCopy(FRenderer, FSheet, &Source, &Target);
    }
  }

  const TBenchFrame& FFrame;
  SDL_Surface* FTarget = nullptr;
  SDL_Renderer* FRenderer = nullptr;
  SDL_Texture* FSheet = nullptr;
  std::vector<std::vector<SDL_Vertex>> FShadows;
};

void BM_Sdl2SoftwareFrame(benchmark::State& State) {
  TSdlRenderer Renderer(Frame());
  for (auto _ : State) Renderer.Frame();
}
BENCHMARK(BM_Sdl2SoftwareFrame)->Unit(benchmark::kMillisecond)->Repetitions(15)
    ->ReportAggregatesOnly(true);

// Both renderers in turn, so that both meet the same machine: on a shared machine the two
// rows above, measured seconds apart, can differ by more than the gap between renderers.
// Each iteration draws a block of frames with each, about equally long (ours is the faster
// by an order of magnitude), and the counters give each one's time per frame and the ratio.
void BM_Soft3dAgainstSdl2(benchmark::State& State) {
  constexpr int64_t OwnFrames = 16;
  TSoftRenderer Own(Frame());
  TSdlRenderer Sdl(Frame());
  using TClock = std::chrono::steady_clock;
  TClock::duration OwnTime{}, SdlTime{};
  for (auto _ : State) {
    const TClock::time_point Start = TClock::now();
    for (int64_t I = 0; I < OwnFrames; ++I) Own.Frame();
    const TClock::time_point Middle = TClock::now();
    Sdl.Frame();
    const TClock::time_point End = TClock::now();
    OwnTime += Middle - Start;
    SdlTime += End - Middle;
    State.SetIterationTime(std::chrono::duration<double>(End - Start).count());
  }
  using TMilliseconds = std::chrono::duration<double, std::milli>;
  const double Iterations = static_cast<double>(State.iterations());
  const double OwnMs = TMilliseconds(OwnTime).count() / Iterations / OwnFrames;
  const double SdlMs = TMilliseconds(SdlTime).count() / Iterations;
  State.counters["soft3d_ms"] = OwnMs;
  State.counters["sdl2_ms"] = SdlMs;
  State.counters["speedup"] = SdlMs / OwnMs;
}
BENCHMARK(BM_Soft3dAgainstSdl2)->Unit(benchmark::kMillisecond)->UseManualTime()->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

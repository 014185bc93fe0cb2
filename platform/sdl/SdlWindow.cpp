// A desktop window over SDL2 whose client area shows the presented back buffer.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>

#include "platform/FrameFit.h"
#include "platform/WholeScale.h"
#include "platform/sdl/WaylandSharedFrames.h"
#include "platform/sdl/X11SharedFrames.h"

namespace {

// SDL refuses larger windows on most drivers; a client area is clamped into this range.
constexpr int64_t MaxClientSize = 16384;

int32_t ClampToInt32(int64_t Value) {
  return static_cast<int32_t>(std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int ClientExtent(int32_t Outer, LONG FrameBefore, LONG FrameAfter) {
  return static_cast<int>(
      std::clamp<int64_t>(int64_t{Outer} - FrameBefore - FrameAfter, 1, MaxClientSize));
}

bool SameRect(const RECT& A, const RECT& B) {
  return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
}

// Changed rows split into bands across this many unchanged rows or more (the Wayland
// buffers' rows): walking, a frame changes most rows but leaves runs of ten to thirty
// unchanged between them. Eight is a guess between a band's own cost and a few rows' copy,
// not tuned; up to eight bands against one measured 17.2 % against 18.8 % for game and
// server, walking at 3840 x 2160 under X11.
constexpr int32_t BandMinGap = 8;

// Under X11 a frame's changes are sent as one rect per strip of this many rows. Walking, the
// changed pixels of a row are short runs: in frames of a walk, rects of 16-row strips hold
// about a third of the pixels of the changed rows (8 rows, a quarter in 48 puts; 32, over a
// third in 14).
constexpr int32_t RectStripRows = 16;

// How long a frame may wait for the compositor to release a buffer before it is not shown: it
// normally has one released within a millisecond of our next commit; longer, and the tick
// would be late for a frame the next tick replaces anyway.
constexpr int WaylandReleaseWaitMs = 8;

struct TSurfaceDeleter {
  void operator()(SDL_Surface* Surface) const { SDL_FreeSurface(Surface); }
};
using TSurfacePtr = std::unique_ptr<SDL_Surface, TSurfaceDeleter>;

// A client area of another size than the frame (full screen, resized by hand): the frame
// goes where FitFrame puts it, on black. At a whole scale our own scaler writes it (SDL's
// scaled blit finds each pixel's source pixel by pixel, the slowest part of a 4K tick) and the
// black is drawn only with Border; a frame shrunk below 1:1 is filtered where SDL can, and
// drawn on black each time. Returns the rect to send to the screen, or the whole target.
SDL_Rect BlitFitted(SDL_Surface& Source, SDL_Surface& Target, bool Border) {
  const bool SameFormat = Source.format->format == Target.format->format;
  const TFrameRect Place = FitFrame(Target.w, Target.h, Source.w, Source.h);
  const SDL_Rect Whole{0, 0, Target.w, Target.h};
  const int32_t Scale = WholeScaleOf(Place, Source.w, Source.h);
  if (Scale >= 1 && SameFormat && Source.pitch % 4 == 0 && Target.pitch % 4 == 0 &&
      SDL_MUSTLOCK(&Target) == 0) {
    if (Border) SDL_FillRect(&Target, nullptr, SDL_MapRGB(Target.format, 0, 0, 0));
    const int32_t TargetPitch = Target.pitch / 4;
    const size_t TargetSize = static_cast<size_t>(TargetPitch) * static_cast<size_t>(Target.h);
    const size_t Offset = static_cast<size_t>(Place.Top) * static_cast<size_t>(TargetPitch) +
                          static_cast<size_t>(Place.Left);
    const std::span<uint32_t> Into(static_cast<uint32_t*>(Target.pixels) + Offset,
                                   TargetSize - Offset);
    const std::span<const uint32_t> From(static_cast<const uint32_t*>(Source.pixels),
                                         static_cast<size_t>(Source.pitch / 4) *
                                             static_cast<size_t>(Source.h));
    ScaleWhole(From, Source.pitch / 4, Source.w, Source.h, Scale, Into, TargetPitch);
    return Border ? Whole : SDL_Rect{Place.Left, Place.Top, Place.Width, Place.Height};
  }
  SDL_FillRect(&Target, nullptr, SDL_MapRGB(Target.format, 0, 0, 0));
  if (Place.Width == 0) return Whole;
  SDL_Rect Dest{Place.Left, Place.Top, Place.Width, Place.Height};
  if (Place.Width == Source.w) {
    SDL_BlitSurface(&Source, nullptr, &Target, &Dest);
  } else if (Scale >= 1 || !SameFormat ||
             SDL_SoftStretchLinear(&Source, nullptr, &Target, &Dest) != 0) {
    SDL_BlitScaled(&Source, nullptr, &Target, &Dest);
  }
  return Whole;
}

}  // namespace

TSdlWindow::TSdlWindow(const std::string& Caption, const RECT& Outer)
    : FRequestedOuter{Outer.left, Outer.top,
                      ClampToInt32(std::max<int64_t>(int64_t{Outer.right} - Outer.left, 0)),
                      ClampToInt32(std::max<int64_t>(int64_t{Outer.bottom} - Outer.top, 0))},
      FWaylandRows(BandMinGap) {
  // SDL would open the display by itself here, past the checks Initialize makes.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    throw std::runtime_error("cannot create a window: the display is not open");
  }
  const RECT Frame = GetFrameMetrics();
  FWindow.reset(SDL_CreateWindow(
      Caption.c_str(), ClampToInt32(int64_t{FRequestedOuter.Left} + Frame.left),
      ClampToInt32(int64_t{FRequestedOuter.Top} + Frame.top),
      ClientExtent(FRequestedOuter.Width, Frame.left, Frame.right),
      ClientExtent(FRequestedOuter.Height, Frame.top, Frame.bottom),
      SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE));
  if (!FWindow) {
    throw std::runtime_error(std::string("cannot create a window: ") + SDL_GetError());
  }
}

TSdlWindow::~TSdlWindow() = default;

TX11SharedFrames* TSdlWindow::SharedFrames(int32_t Width, int32_t Height) {
  if (FSharedUnavailable) return nullptr;
  if (FShared && FShared->Width() == Width && FShared->Height() == Height) return FShared.get();
  if (FShown == TFrameHome::Shared) RescueSharedFrame();
  FShared.reset();
  FShared = TX11SharedFrames::Create(DisplayName(), NativeWindowId(), Width, Height);
  // A display that cannot share memory now will not later either.
  if (!FShared) FSharedUnavailable = true;
  FSharedShown = 0;
  FPutValid = false;
  return FShared.get();
}

RECT TSdlWindow::ClientRect() const {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  SDL_GetWindowPosition(FWindow.get(), &Left, &Top);
  SDL_GetWindowSize(FWindow.get(), &Width, &Height);
  return RECT{Left, Top, ClampToInt32(int64_t{Left} + Width), ClampToInt32(int64_t{Top} + Height)};
}

RECT TSdlWindow::OuterRect() const {
  const RECT Client = ClientRect();
  if (FFullscreen) return Client;
  const RECT Frame = GetFrameMetrics();
  return RECT{ClampToInt32(int64_t{Client.left} - Frame.left),
              ClampToInt32(int64_t{Client.top} - Frame.top),
              ClampToInt32(int64_t{Client.right} + Frame.right),
              ClampToInt32(int64_t{Client.bottom} + Frame.bottom)};
}

DWORD TSdlWindow::Style() const {
  const DWORD Visible = IsVisible() ? WS_VISIBLE : 0u;
  return (FFullscreen ? WS_POPUP : WS_OVERLAPPEDWINDOW) | Visible;
}

bool TSdlWindow::MoveOuter(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  if (Width < 0 || Height < 0) return false;
  FRequestedOuter = TOuterBounds{Left, Top, Width, Height};
  ApplyOuter(FRequestedOuter);
  return true;
}

void TSdlWindow::ApplyOuter(const TOuterBounds& Outer) {
  const RECT Frame = GetFrameMetrics();
  const int Left = ClampToInt32(int64_t{Outer.Left} + Frame.left);
  const int Top = ClampToInt32(int64_t{Outer.Top} + Frame.top);
  const int Width = ClientExtent(Outer.Width, Frame.left, Frame.right);
  const int Height = ClientExtent(Outer.Height, Frame.top, Frame.bottom);
  // SDL's X11 driver waits for the window manager after each change, so only real
  // changes are made.
  const RECT Client = ClientRect();
  if (Client.left != Left || Client.top != Top) SDL_SetWindowPosition(FWindow.get(), Left, Top);
  if (Client.right - Client.left != Width || Client.bottom - Client.top != Height) {
    SDL_SetWindowSize(FWindow.get(), Width, Height);
  }
}

void TSdlWindow::PresentFrame(const uint32_t* Pixels, int32_t Width, int32_t Height,
                              int32_t Pitch) {
  if (Pixels == nullptr || Width <= 0 || Height <= 0 || Pitch < Width) return;
  if (!FDesktopFitted) FitToDesktopScale(Width, Height);
  // Only frames of another device come this way; the window's own device lends.
  const size_t RowLength = static_cast<size_t>(Width);
  FCopy.resize(RowLength * static_cast<size_t>(Height));
  for (int32_t Row = 0; Row < Height; ++Row)
    std::copy_n(Pixels + static_cast<ptrdiff_t>(Row) * Pitch, RowLength,
                FCopy.data() + static_cast<ptrdiff_t>(Row) * Width);
  FFrameWidth = Width;
  FFrameHeight = Height;
  FShown = TFrameHome::Copy;
  Paint();
}

std::optional<TLentFrame> TSdlWindow::LendFrame(int32_t Width, int32_t Height) {
  if (Width <= 0 || Height <= 0) return std::nullopt;
  if (!FDesktopFitted) FitToDesktopScale(Width, Height);
  // A lending that was not presented ends here.
  FLent = TFrameHome::None;
  if (UsesWaylandFrames()) {
    // The frame is drawn into our own memory and its changed rows copied into a released
    // buffer: lending a buffer itself would wait on the compositor before every frame.
    return LendStore(Width, Height);
  }
  if (SharedScale(Width, Height) > 0) {
    // The surface last shown goes stale with this frame; SDL still holds its memory.
    if (FShown == TFrameHome::Surface && !ClientIsFrameSized()) RescueSurfaceFrame();
    if (TX11SharedFrames* Shared = SharedFrames(Width, Height)) {
      // The frame not on show, which the server read a frame ago.
      FSharedLent = FShown == TFrameHome::Shared ? 1 - FSharedShown : FSharedShown;
      Shared->WaitUntilRead(FSharedLent);
      FLent = TFrameHome::Shared;
      FFrameWidth = Width;
      FFrameHeight = Height;
      return TLentFrame{Shared->Pixels(FSharedLent), Shared->Pitch()};
    }
  }
  // The frame on show moves out before FStore may be lent: a repaint would copy it over the
  // frame being drawn there.
  if (FShown == TFrameHome::Shared) RescueSharedFrame();
  // Asking for the surface replaces a stale one, and frees the memory the last frame is in.
  if (FShown == TFrameHome::Surface && !ClientIsFrameSized()) RescueSurfaceFrame();
  SDL_Surface* Surface = SDL_GetWindowSurface(FWindow.get());
  // Our X8R8G8B8 is SDL's RGB888 bit for bit; a surface with an alpha byte would show the X
  // byte as transparency, so it gets a converted copy from FStore instead.
  if (Surface != nullptr && Surface->w == Width && Surface->h == Height &&
      Surface->format->format == SDL_PIXELFORMAT_RGB888 && Surface->pitch % 4 == 0) {
    FLent = TFrameHome::Surface;
    FSurfacePixels = static_cast<uint32_t*>(Surface->pixels);
    FSurfacePitch = Surface->pitch / 4;
    FFrameWidth = Width;
    FFrameHeight = Height;
    return TLentFrame{FSurfacePixels, FSurfacePitch};
  }
  // The frame shown from FStore is overdrawn from now on; a repaint meanwhile shows the
  // frame being drawn, as a window showing the screen buffer would.
  return LendStore(Width, Height);
}

std::optional<TLentFrame> TSdlWindow::LendStore(int32_t Width, int32_t Height) {
  try {
    FStore.resize(static_cast<size_t>(Width) * static_cast<size_t>(Height));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  FLent = TFrameHome::Store;
  FFrameWidth = Width;
  FFrameHeight = Height;
  return TLentFrame{FStore.data(), Width};
}

void TSdlWindow::PresentLent() {
  if (FLent == TFrameHome::None) return;
  if (FLent == TFrameHome::Shared) FSharedShown = FSharedLent;
  FShown = FLent;
  FLent = TFrameHome::None;
  Paint();
}

void TSdlWindow::EndLend() { FLent = TFrameHome::None; }

bool TSdlWindow::ClientIsFrameSized() const {
  int Width = 0;
  int Height = 0;
  SDL_GetWindowSize(FWindow.get(), &Width, &Height);
  return Width == FFrameWidth && Height == FFrameHeight;
}

void TSdlWindow::RescueFrame(const uint32_t* Pixels, int32_t Pitch) {
  // Only a resize gets this far: one copy then, not per frame.
  FStore.resize(static_cast<size_t>(FFrameWidth) * static_cast<size_t>(FFrameHeight));
  for (int32_t Row = 0; Row < FFrameHeight; ++Row)
    std::copy_n(Pixels + static_cast<ptrdiff_t>(Row) * Pitch, FFrameWidth,
                FStore.data() + static_cast<ptrdiff_t>(Row) * FFrameWidth);
  FShown = TFrameHome::Store;
}

void TSdlWindow::RescueSurfaceFrame() {
  // SDL frees a replaced surface's memory only when asked for the new surface, so the old
  // one can still be read here.
  RescueFrame(FSurfacePixels, FSurfacePitch);
}

void TSdlWindow::RescueSharedFrame() {
  RescueFrame(FShared->Pixels(FSharedShown), FShared->Pitch());
}

bool TSdlWindow::ReadLastFrame(std::vector<uint32_t>& Pixels, int32_t& Width,
                               int32_t& Height) const {
  const uint32_t* Source = nullptr;
  int32_t Pitch = FFrameWidth;
  switch (FShown) {
    case TFrameHome::None:
      return false;
    case TFrameHome::Shared:
      Source = FShared->Pixels(FSharedShown);
      Pitch = FShared->Pitch();
      break;
    case TFrameHome::Surface:
      Source = FSurfacePixels;
      Pitch = FSurfacePitch;
      break;
    case TFrameHome::Store:
      Source = FStore.data();
      break;
    case TFrameHome::Copy:
      Source = FCopy.data();
      break;
  }
  Pixels.resize(static_cast<size_t>(FFrameWidth) * static_cast<size_t>(FFrameHeight));
  for (int32_t Row = 0; Row < FFrameHeight; ++Row) {
    const uint32_t* From = Source + static_cast<ptrdiff_t>(Row) * Pitch;
    // The X byte of an X8R8G8B8 frame reads back as opaque.
    std::transform(From, From + FFrameWidth, Pixels.begin() + static_cast<ptrdiff_t>(Row) * FFrameWidth,
                   [](uint32_t Pixel) { return Pixel | 0xFF000000u; });
  }
  Width = FFrameWidth;
  Height = FFrameHeight;
  return true;
}

int32_t TSdlWindow::SharedScale(int32_t Width, int32_t Height) {
  int ClientWidth = 0;
  int ClientHeight = 0;
  SDL_GetWindowSize(FWindow.get(), &ClientWidth, &ClientHeight);
  const int32_t Scale =
      WholeScaleOf(FitFrame(ClientWidth, ClientHeight, Width, Height), Width, Height);
  if (Scale <= 1) return Scale;
  return ScaledFrames(Width * Scale, Height * Scale) != nullptr ? Scale : 0;
}

TX11SharedFrames* TSdlWindow::ScaledFrames(int32_t Width, int32_t Height) {
  if (FSharedUnavailable) return nullptr;
  if (FScaled && FScaled->Width() == Width && FScaled->Height() == Height) return FScaled.get();
  // Only the frame on show is ever needed again, and it lives in FShared: the old enlarged
  // frames go before the new ones take their memory.
  FScaled.reset();
  FPutValid = false;
  // One: written after the server has read it, which it did within the tick it was put in.
  // A second would not stay in the caches beside the first (20 MB each at 3840 x 2160):
  // measured, the game spent more on the enlarging and the server on the put with two.
  FScaled = TX11SharedFrames::Create(DisplayName(), NativeWindowId(), Width, Height, 1);
  return FScaled.get();
}

bool TSdlWindow::TakeBorder(int32_t ClientWidth, int32_t ClientHeight) {
  if (!FBorderPending && FBorderedWidth == ClientWidth && FBorderedHeight == ClientHeight)
    return false;
  FBorderPending = false;
  FBorderedWidth = ClientWidth;
  FBorderedHeight = ClientHeight;
  return true;
}

TChangedRects TSdlWindow::RectsToPut(const TFrameRect& Place) const {
  if (!FPutValid || FPutPlace != Place) return WholeRect(FFrameWidth, FFrameHeight);
  if (FPutIndex == FSharedShown) return TChangedRects{};
  // Frame FPutIndex still holds what the window shows: the device draws only into the frame
  // not on show (LendFrame), and a frame is lent again only once the server has read it, so
  // the one on show before this frame is untouched until the next lend. Compared with it,
  // the unchanged pixels need no put, and at a whole scale above 1 no enlarging either:
  // FScaled still holds them enlarged.
  const size_t Size = static_cast<size_t>(FShared->Pitch()) * static_cast<size_t>(FFrameHeight);
  return ChangedRects(std::span<const uint32_t>(FShared->Pixels(FPutIndex), Size),
                      std::span<const uint32_t>(FShared->Pixels(FSharedShown), Size),
                      FShared->Pitch(), FFrameWidth, FFrameHeight, RectStripRows);
}

void TSdlWindow::NotePut(const TFrameRect& Place) {
  FPutValid = true;
  FPutIndex = FSharedShown;
  FPutPlace = Place;
}

bool TSdlWindow::PaintShared() {
  int ClientWidth = 0;
  int ClientHeight = 0;
  SDL_GetWindowSize(FWindow.get(), &ClientWidth, &ClientHeight);
  const TFrameRect Place = FitFrame(ClientWidth, ClientHeight, FFrameWidth, FFrameHeight);
  const int32_t Scale = WholeScaleOf(Place, FFrameWidth, FFrameHeight);
  if (Scale == 0) return false;
  const TChangedRects Whole = WholeRect(FFrameWidth, FFrameHeight);
  if (Scale == 1) {
    TChangedRects Rects = RectsToPut(Place);
    FPutValid = false;
    if (TakeBorder(ClientWidth, ClientHeight)) {
      FShared->FillBorder(ClientWidth, ClientHeight, Place);
      Rects = Whole;
    }
    if (!FShared->ShowRects(FSharedShown, Place.Left, Place.Top, Rects.View())) return false;
    NotePut(Place);
    return true;
  }
  // Measured under Xvfb at 3840 x 2160 (README, Performance): enlarging here and putting the
  // enlarged rect cost the game and its server less than the server's own scaling (RENDER's
  // transform, nearest filter), which took twice the put of a ready frame.
  TX11SharedFrames* Scaled = ScaledFrames(Place.Width, Place.Height);
  if (Scaled == nullptr) return false;
  TChangedRects Rects = RectsToPut(Place);
  FPutValid = false;
  const bool Border = TakeBorder(ClientWidth, ClientHeight);
  if (Border) Rects = Whole;
  if (Rects.Count > 0) Scaled->WaitUntilRead(0);
  const size_t Pitch = static_cast<size_t>(FShared->Pitch());
  const size_t ScaledPitch = static_cast<size_t>(Scaled->Pitch());
  const std::span<const uint32_t> Source(FShared->Pixels(FSharedShown),
                                         Pitch * static_cast<size_t>(FShared->Height()));
  const std::span<uint32_t> Target(Scaled->Pixels(0),
                                   ScaledPitch * static_cast<size_t>(Scaled->Height()));
  for (const TFrameRect& Rect : Rects.View()) {
    const size_t From = static_cast<size_t>(Rect.Top) * Pitch + static_cast<size_t>(Rect.Left);
    const size_t Into = static_cast<size_t>(Rect.Top) * static_cast<size_t>(Scale) * ScaledPitch +
                        static_cast<size_t>(Rect.Left) * static_cast<size_t>(Scale);
    if (!ScaleWhole(Source.subspan(From), FShared->Pitch(), Rect.Width, Rect.Height, Scale,
                    Target.subspan(Into), Scaled->Pitch())) {
      if (Border) FBorderPending = true;
      return false;
    }
  }
  if (Border) Scaled->FillBorder(ClientWidth, ClientHeight, Place);
  if (!Scaled->ShowRects(0, Place.Left, Place.Top, ScaledRects(Rects, Scale).View()))
    return false;
  NotePut(Place);
  return true;
}

bool TSdlWindow::UsesWaylandFrames() {
  if (FWaylandUse != TWaylandUse::Undecided) return FWaylandUse == TWaylandUse::Used;
  wl_display* Display = nullptr;
  wl_surface* Surface = nullptr;
  int Width = 0;
  int Height = 0;
  SDL_GetWindowSizeInPixels(FWindow.get(), &Width, &Height);
  // What is decided is whether the compositor can take our buffers at all: a size not known
  // yet gets buffers of one pixel, replaced at the first paint.
  if (WaylandTarget(Display, Surface))
    FWayland = TWaylandSharedFrames::Create(Display, Surface, std::max(Width, 1),
                                            std::max(Height, 1));
  FWaylandUse = FWayland ? TWaylandUse::Used : TWaylandUse::Unused;
  return FWaylandUse == TWaylandUse::Used;
}

TWaylandSharedFrames* TSdlWindow::WaylandFrames(int32_t Width, int32_t Height) {
  if (FWayland && FWayland->Width() == Width && FWayland->Height() == Height)
    return FWayland.get();
  wl_display* Display = nullptr;
  wl_surface* Surface = nullptr;
  if (!WaylandTarget(Display, Surface)) return nullptr;
  // The buffer on show stays attached until a new one replaces it.
  std::unique_ptr<TWaylandSharedFrames> Made =
      TWaylandSharedFrames::Create(Display, Surface, Width, Height);
  if (!Made) return nullptr;
  FWayland = std::move(Made);
  FWaylandRows.Reset();
  return FWayland.get();
}

void TSdlWindow::PaintWayland(const std::vector<uint32_t>& Pixels) {
  const size_t FrameSize = static_cast<size_t>(FFrameWidth) * static_cast<size_t>(FFrameHeight);
  if (FFrameWidth <= 0 || FFrameHeight <= 0 || Pixels.size() < FrameSize) return;
  // A buffer attached before the compositor's first configure of the window's role is a
  // protocol error that ends the connection; SDL has waited for it once the window shows.
  // Show paints again.
  if (!IsVisible()) return;
  int ClientWidth = 0;
  int ClientHeight = 0;
  SDL_GetWindowSizeInPixels(FWindow.get(), &ClientWidth, &ClientHeight);
  // Once our buffers are in use nothing else may draw the surface: a failure here (no memory
  // for a new size, a connection gone) leaves the last frame on show.
  TWaylandSharedFrames* Frames = WaylandFrames(ClientWidth, ClientHeight);
  if (Frames == nullptr) return;
  const int Index = Frames->TakeReleased(WaylandReleaseWaitMs);
  if (Index < 0) return;
  const auto Buffer = static_cast<size_t>(Index);
  const std::span<const uint32_t> New(Pixels.data(), FrameSize);
  const TFrameRect Place = FitFrame(ClientWidth, ClientHeight, FFrameWidth, FFrameHeight);
  const int32_t Scale = WholeScaleOf(Place, FFrameWidth, FFrameHeight);
  const std::span<uint32_t> Target(
      Frames->Pixels(Index),
      static_cast<size_t>(Frames->Pitch()) * static_cast<size_t>(Frames->Height()));
  TRowBands Damage = WholeBand(ClientHeight);
  if (Scale == 0) {
    // Shrunk below 1:1: filtered by SDL into the buffer, black drawn around it each time.
    const TSurfacePtr Source(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(Pixels.data()), FFrameWidth, FFrameHeight, 32, FFrameWidth * 4,
        SDL_PIXELFORMAT_RGB888));
    const TSurfacePtr Into(SDL_CreateRGBSurfaceWithFormatFrom(
        Target.data(), Frames->Width(), Frames->Height(), 32, Frames->Pitch() * 4,
        SDL_PIXELFORMAT_RGB888));
    if (!Source || !Into) return;
    SDL_SetSurfaceBlendMode(Source.get(), SDL_BLENDMODE_NONE);
    BlitFitted(*Source, *Into, true);
    FWaylandRows.NoteUntracked(Buffer, Place);
  } else {
    const TBufferPlan Plan = FWaylandRows.Plan(Buffer, New, FFrameWidth, FFrameHeight, Place);
    if (Plan.Border) {
      for (const TFrameRect& Bar : BorderRects(ClientWidth, ClientHeight, Place))
        for (int32_t Row = Bar.Top; Row < Bar.Top + Bar.Height; ++Row)
          std::fill_n(Target.begin() + static_cast<ptrdiff_t>(Row) * Frames->Pitch() + Bar.Left,
                      Bar.Width, 0u);
    }
    const size_t PlaceOffset =
        static_cast<size_t>(Place.Top) * static_cast<size_t>(Frames->Pitch()) +
        static_cast<size_t>(Place.Left);
    for (const TRowBand& Band : Plan.Write.View()) {
      const size_t From = static_cast<size_t>(Band.First) * static_cast<size_t>(FFrameWidth);
      const size_t Into = PlaceOffset + static_cast<size_t>(Band.First) *
                                            static_cast<size_t>(Scale) *
                                            static_cast<size_t>(Frames->Pitch());
      if (!ScaleWhole(New.subspan(From), FFrameWidth, FFrameWidth, Band.Count, Scale,
                      Target.subspan(Into), Frames->Pitch())) {
        FWaylandRows.NoteUntracked(Buffer, Place);
        return;
      }
    }
    if (!FWaylandRows.NoteWritten(Buffer, New, FFrameWidth, FFrameHeight, Place, Plan.Write))
      return;
    // Nothing to damage: the compositor shows this frame already, and the buffer, written to
    // match, waits unattached.
    if (!Plan.DamageAll && Plan.Damage.Count == 0) return;
    if (!Plan.DamageAll) Damage = ScaledBands(Plan.Damage, Scale, Place.Top);
  }
  if (Frames->Show(Index, Damage.View())) FWaylandRows.NoteShown(Buffer);
}

void TSdlWindow::Repaint() {
  FBorderPending = true;
  FPutValid = false;
  // SDL unmaps the surface when it hides the window; what the compositor shows is not known.
  FWaylandRows.ForgetShown();
  Paint();
}

void TSdlWindow::Paint() {
  if (UsesWaylandFrames()) {
    if (FShown == TFrameHome::Store) PaintWayland(FStore);
    if (FShown == TFrameHome::Copy) PaintWayland(FCopy);
    return;
  }
  if (FShown == TFrameHome::Shared && PaintShared()) return;
  // Whatever shows the frame now draws the window another way.
  FPutValid = false;
  switch (FShown) {
    case TFrameHome::None:
      return;
    case TFrameHome::Shared:
      RescueSharedFrame();
      ShowPacked(FStore);
      return;
    case TFrameHome::Surface:
      // The frame is the screen buffer itself: pushing it to the display is all.
      if (ClientIsFrameSized()) {
        SDL_UpdateWindowSurface(FWindow.get());
        return;
      }
      // A resized window needs a new surface, and asking for it frees the lent memory: that
      // waits for the device's next LendFrame.
      if (FLent == TFrameHome::Surface) return;
      RescueSurfaceFrame();
      ShowPacked(FStore);
      return;
    case TFrameHome::Store:
      ShowPacked(FStore);
      return;
    case TFrameHome::Copy:
      ShowPacked(FCopy);
      return;
  }
}

void TSdlWindow::ShowPacked(const std::vector<uint32_t>& Pixels) {
  if (FLent == TFrameHome::Surface || Pixels.empty()) return;
  SDL_Surface* Target = SDL_GetWindowSurface(FWindow.get());
  if (Target == nullptr) return;
  // SDL's RGB888 ignores the X byte, so a target with alpha gets it opaque.
  const TSurfacePtr Source(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(Pixels.data()), FFrameWidth, FFrameHeight, 32, FFrameWidth * 4,
      SDL_PIXELFORMAT_RGB888));
  if (!Source) return;
  SDL_SetSurfaceBlendMode(Source.get(), SDL_BLENDMODE_NONE);
  if (Target->w == FFrameWidth && Target->h == FFrameHeight) {
    SDL_BlitSurface(Source.get(), nullptr, Target, nullptr);
    SDL_UpdateWindowSurface(FWindow.get());
    return;
  }
  // A new surface (the window was resized) holds no black yet.
  const bool NewSurface = Target->pixels != FBorderedSurface;
  if (NewSurface) FBorderPending = true;
  FBorderedSurface = Target->pixels;
  const SDL_Rect Changed = BlitFitted(*Source, *Target, TakeBorder(Target->w, Target->h));
  // Only the frame's rect goes to the server, where the black around it is already there.
  SDL_UpdateWindowSurfaceRects(FWindow.get(), &Changed, 1);
}

void TSdlWindow::DisplaySize(int32_t& Width, int32_t& Height) const {
  SDL_DisplayMode Mode{};
  const int Display = SDL_GetWindowDisplayIndex(FWindow.get());
  if (Display >= 0 && SDL_GetCurrentDisplayMode(Display, &Mode) == 0) {
    Width = Mode.w;
    Height = Mode.h;
    return;
  }
  const RECT Client = ClientRect();
  Width = Client.right - Client.left;
  Height = Client.bottom - Client.top;
}

void TSdlWindow::ToggleFullscreen() { SetFullscreen(!FFullscreen); }

bool TSdlWindow::SetFullscreen(bool Fullscreen) {
  const Uint32 Flags = Fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u;
  if (SDL_SetWindowFullscreen(FWindow.get(), Flags) != 0) return false;
  FFullscreen = Fullscreen;
  Repaint();
  return true;
}

void TSdlWindow::SetIcon(std::span<const uint32_t> Pixels, int32_t Width, int32_t Height) {
  if (Width <= 0 || Height <= 0 ||
      Pixels.size() != static_cast<size_t>(Width) * static_cast<size_t>(Height))
    return;
  // SDL copies the pixels into the window's icon property; the surface only lends them.
  const TSurfacePtr Icon(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(Pixels.data()), Width, Height, 32, Width * 4,
      SDL_PIXELFORMAT_ARGB8888));
  if (Icon) SDL_SetWindowIcon(FWindow.get(), Icon.get());
}

void TSdlWindow::SetCaption(const std::string& Caption) {
  SDL_SetWindowTitle(FWindow.get(), Caption.c_str());
}

void TSdlWindow::Show() {
  SDL_ShowWindow(FWindow.get());
  int Top = 0;
  int Left = 0;
  int Bottom = 0;
  int Right = 0;
  if (SDL_GetWindowBordersSize(FWindow.get(), &Top, &Left, &Bottom, &Right) == 0) {
    const RECT Learned{Left, Top, Right, Bottom};
    if (!SameRect(Learned, GetFrameMetrics())) {
      SetFrameMetrics(Learned);
      ApplyOuter(FRequestedOuter);
    }
  }
  SDL_RaiseWindow(FWindow.get());
  Repaint();
}

void TSdlWindow::Hide() { SDL_HideWindow(FWindow.get()); }

bool TSdlWindow::IsVisible() const {
  return (SDL_GetWindowFlags(FWindow.get()) & SDL_WINDOW_SHOWN) != 0;
}

uint32_t TSdlWindow::EventWindowId() const { return SDL_GetWindowID(FWindow.get()); }

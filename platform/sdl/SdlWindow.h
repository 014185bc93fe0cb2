// A framed, sizeable desktop window over SDL2: the HWND of the game off Windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/BufferRows.h"
#include "platform/ChangedRows.h"
#include "platform/FrameFit.h"
#include "platform/PlatformWindow.h"

struct SDL_Window;
struct wl_display;
struct wl_surface;
class TX11SharedFrames;
class TWaylandSharedFrames;

class TSdlWindow final : public TPlatformWindow {
public:
  // Creates the window hidden, with this caption and outer frame (screen coordinates).
  // Needs SDL's video subsystem (InitializeSdlVideo); throws std::runtime_error when the
  // window cannot be made.
  TSdlWindow(const std::string& Caption, const RECT& Outer);
  ~TSdlWindow() override;
  TSdlWindow(const TSdlWindow&) = delete;
  TSdlWindow& operator=(const TSdlWindow&) = delete;

  RECT OuterRect() const override;
  RECT ClientRect() const override;
  DWORD Style() const override;
  bool MoveOuter(int32_t Left, int32_t Top, int32_t Width, int32_t Height) override;
  void PresentFrame(const uint32_t* Pixels, int32_t Width, int32_t Height,
                    int32_t Pitch) override;
  std::optional<TLentFrame> LendFrame(int32_t Width, int32_t Height) override;
  void PresentLent() override;
  void EndLend() override;
  bool ReadLastFrame(std::vector<uint32_t>& Pixels, int32_t& Width,
                     int32_t& Height) const override;
  void DisplaySize(int32_t& Width, int32_t& Height) const override;
  bool SetFullscreen(bool Fullscreen) override;

  // Between the framed window and desktop full screen, as the player asks (F11, Alt+Enter);
  // the frame keeps its size and is shown fitted to the new client area.
  void ToggleFullscreen();
  bool IsFullscreen() const { return FFullscreen; }

  void SetCaption(const std::string& Caption);
  // Pixels 0xAARRGGBB, top row first; ignored unless there are Width * Height of them.
  void SetIcon(std::span<const uint32_t> Pixels, int32_t Width, int32_t Height);
  // Maps the window and gives it the keyboard focus. Once mapped, the window manager's
  // decorations are known: they become the frame metrics, and the outer frame last asked
  // for is applied again with them.
  void Show();
  void Hide();
  bool IsVisible() const;
  // Draws the last presented frame again, and the black around it, for an exposed or resized
  // client area.
  void Repaint();

  // SDL's id for the window, as key and window events carry it.
  uint32_t EventWindowId() const;
  // The X11 window id, for tools that read the screen; 0 under other video drivers.
  uint64_t NativeWindowId() const;
  // The socket of the window's X11 display connection, to wait on; -1 under other video
  // drivers.
  int DisplayConnectionFd() const;
  // True once the window's Wayland connection has failed (the compositor ended or closed
  // it); false under other video drivers.
  bool CompositorConnectionLost() const;

private:
  struct TWindowDeleter {
    void operator()(SDL_Window* Window) const;
  };

  // The outer frame as asked for; kept as position and size, which a RECT may not hold
  // without overflow.
  struct TOuterBounds {
    int32_t Left;
    int32_t Top;
    int32_t Width;
    int32_t Height;
  };

  // Where a frame lives: memory shared with the X server (FShared), the window surface's own
  // memory, FStore (lent for frames of another size than the client area, and for every frame
  // on Wayland, whose buffers get its rows), or FCopy (frames given to PresentFrame).
  enum class TFrameHome { None, Shared, Surface, Store, Copy };

  void ApplyOuter(const TOuterBounds& Outer);
  // Shows the last presented frame; the black around it only when the client area is new
  // since it was last drawn, or FBorderPending says it was exposed.
  void Paint();
  // Shows the shared frame on show fitted to the client area, enlarged by our scaler into
  // FScaled when the fit is a whole scale above 1; false when it cannot be (a frame shrunk,
  // or no shared memory for the enlarged frame).
  bool PaintShared();
  // The pixels of the shared frame on show that the window does not hold yet: none or
  // rects when it holds frame FPutIndex put at Place, the whole frame when it may not.
  TChangedRects RectsToPut(const TFrameRect& Place) const;
  // Notes that the window holds the shared frame on show, put at Place.
  void NotePut(const TFrameRect& Place);
  // Shared frames of the enlarged size, made on first use; null when they cannot be.
  TX11SharedFrames* ScaledFrames(int32_t Width, int32_t Height);
  // The whole scale at which shared frames of Width x Height can be shown in the client area
  // as it is now (1 when it has their size), or 0 where they cannot.
  int32_t SharedScale(int32_t Width, int32_t Height);
  // Whether the black around a frame must be drawn for a client area of this size.
  bool TakeBorder(int32_t ClientWidth, int32_t ClientHeight);
  // Shows Pixels (Width x Height, packed) in the client area, scaled to it when the sizes
  // differ. Not while the surface is lent: that may replace the surface.
  void ShowPacked(const std::vector<uint32_t>& Pixels);
  // The client area has the frame's size; when it has not, the window was resized since the
  // frame was lent (SDL will replace a lent surface) and frames are shown fitted.
  bool ClientIsFrameSized() const;
  // Copies the frame on show (Pitch pixels apart) into FStore and shows it from there.
  void RescueFrame(const uint32_t* Pixels, int32_t Pitch);
  // Moves the frame that lives in the surface last lent into FStore.
  void RescueSurfaceFrame();
  // Shared frames of this size for the window, made on first use; null off X11 or when the
  // display cannot share memory with us (then the window surface serves).
  TX11SharedFrames* SharedFrames(int32_t Width, int32_t Height);
  // Moves the frame on show from FShared into FStore.
  void RescueSharedFrame();
  // The X11 display the window is on, as XOpenDisplay takes it; empty under other drivers.
  std::string DisplayName() const;
  // Whether frames reach a Wayland compositor through our own wl_shm buffers; decided once,
  // when the window is first painted or lent: off Wayland, or when they cannot be made then,
  // SDL's window surface serves as before.
  bool UsesWaylandFrames();
  // FStore, packed, for a frame of this size; nothing when there is no memory for it.
  std::optional<TLentFrame> LendStore(int32_t Width, int32_t Height);
  // The wl_display and SDL's wl_surface of the window; false under other video drivers.
  bool WaylandTarget(wl_display*& Display, wl_surface*& Surface) const;
  // Buffers of the client area's size in buffer pixels, made anew when it changes; null when
  // they cannot be.
  TWaylandSharedFrames* WaylandFrames(int32_t Width, int32_t Height);
  // Shows Pixels (the frame on show, packed) through a released buffer, fitted to the client
  // area: only the rows the buffer does not hold yet are written, and only the rows the
  // compositor does not show yet are damaged. Shows nothing when both buffers stay held.
  void PaintWayland(const std::vector<uint32_t>& Pixels);
  // Once, at the first frame: a framed window whose client area has the frame's size grows
  // to the whole multiple of it that the desktop's scale asks for (platform/DesktopScale).
  void FitToDesktopScale(int32_t FrameWidth, int32_t FrameHeight);

  std::unique_ptr<SDL_Window, TWindowDeleter> FWindow;
  TOuterBounds FRequestedOuter;
  bool FFullscreen = false;
  bool FDesktopFitted = false;
  TFrameHome FLent = TFrameHome::None;
  TFrameHome FShown = TFrameHome::None;  // where the last presented frame lives
  std::vector<uint32_t> FStore;
  std::vector<uint32_t> FCopy;
  uint32_t* FSurfacePixels = nullptr;  // the surface last lent
  int32_t FSurfacePitch = 0;
  int32_t FFrameWidth = 0;
  int32_t FFrameHeight = 0;
  // Declared after FWindow so that it goes first: its images are put into the window.
  std::unique_ptr<TX11SharedFrames> FShared;
  bool FSharedUnavailable = false;
  int FSharedLent = 0;
  int FSharedShown = 0;
  // The enlarged frame full screen and a resized window show, shared with the server too.
  std::unique_ptr<TX11SharedFrames> FScaled;
  // What the window holds: shared frame FPutIndex, put (enlarged into FScaled at a whole
  // scale above 1) at FPutPlace; false when anything may have changed the window's pixels
  // since (an expose, a resize, full screen in or out, a frame drawn another way) or made
  // new shared images, and then the next frame is put whole.
  bool FPutValid = false;
  int FPutIndex = 0;
  TFrameRect FPutPlace;
  enum class TWaylandUse { Undecided, Used, Unused };
  TWaylandUse FWaylandUse = TWaylandUse::Undecided;
  // Declared after FWindow so that it goes first: its buffers are attached to its surface.
  std::unique_ptr<TWaylandSharedFrames> FWayland;
  TBufferRows FWaylandRows;
  // The client area the black around the frame was last drawn for; a repaint asks for it
  // again. The window surface gets the same, by the surface it was drawn into.
  bool FBorderPending = true;
  int32_t FBorderedWidth = 0;
  int32_t FBorderedHeight = 0;
  const void* FBorderedSurface = nullptr;
};

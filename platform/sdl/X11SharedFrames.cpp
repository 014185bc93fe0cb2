// MIT-SHM images on a display connection of our own. SDL's window surface ends each update
// with a round trip to the server (XSync), which puts the game to sleep for the server's copy
// of the frame every tick; here the next use of a frame waits instead, when the server's
// completion event has long arrived. Only the frame's rect is put; the window around it is
// not touched per frame.
#include "platform/sdl/X11SharedFrames.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <array>
#include <cstring>
#include <vector>
#include <utility>

namespace {

// Set by the handler below while the attach is checked.
bool AttachFailed = false;

int NoteAttachError(Display*, XErrorEvent*) {
  AttachFailed = true;
  return 0;
}

struct TFrame {
  XShmSegmentInfo Segment{};
  XImage* Image = nullptr;
  bool Attached = false;
  int Showings = 0;  // shows whose last put's completion has not arrived yet
};

}  // namespace

struct TX11SharedFrames::TImpl {
  Display* Connection = nullptr;
  Window Target = 0;
  GC Context = nullptr;
  int CompletionType = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int Count = 2;
  std::array<TFrame, 2> Frames;

  ~TImpl() {
    if (Connection == nullptr) return;
    for (TFrame& Frame : Frames) {
      if (Frame.Attached) XShmDetach(Connection, &Frame.Segment);
      if (Frame.Image != nullptr) {
        // The pixels are the segment's, not Xlib's to free.
        Frame.Image->data = nullptr;
        XDestroyImage(Frame.Image);
      }
    }
    // The server lets go of the segments before we unmap them.
    XSync(Connection, False);
    for (TFrame& Frame : Frames)
      if (Frame.Segment.shmaddr != nullptr) shmdt(Frame.Segment.shmaddr);
    if (Context != nullptr) XFreeGC(Connection, Context);
    XCloseDisplay(Connection);
  }

  bool CreateFrame(TFrame& Frame, Visual* Kind, int Depth) {
    Frame.Image = XShmCreateImage(Connection, Kind, static_cast<unsigned>(Depth), ZPixmap,
                                  nullptr, &Frame.Segment, static_cast<unsigned>(Width),
                                  static_cast<unsigned>(Height));
    if (Frame.Image == nullptr || Frame.Image->bits_per_pixel != 32 ||
        Frame.Image->bytes_per_line % 4 != 0 || Frame.Image->byte_order != LSBFirst)
      return false;
    const size_t Bytes =
        static_cast<size_t>(Frame.Image->bytes_per_line) * static_cast<size_t>(Height);
    Frame.Segment.shmid = shmget(IPC_PRIVATE, Bytes, IPC_CREAT | 0600);
    if (Frame.Segment.shmid < 0) return false;
    void* Address = shmat(Frame.Segment.shmid, nullptr, 0);
    if (Address == reinterpret_cast<void*>(-1)) {
      shmctl(Frame.Segment.shmid, IPC_RMID, nullptr);
      return false;
    }
#ifdef __linux__
    // Linux lets the server attach a segment already marked for removal: marked now, it goes
    // with the last detach even when the connection dies in the round trip below and the
    // process ends from the I/O error handler.
    shmctl(Frame.Segment.shmid, IPC_RMID, nullptr);
#endif
    Frame.Segment.shmaddr = static_cast<char*>(Address);
    Frame.Image->data = Frame.Segment.shmaddr;
    Frame.Segment.readOnly = True;
    // A server on another machine cannot attach: the error comes back to the handler.
    AttachFailed = false;
    const XErrorHandler Previous = XSetErrorHandler(&NoteAttachError);
    const Bool Sent = XShmAttach(Connection, &Frame.Segment);
    XSync(Connection, False);
    XSetErrorHandler(Previous);
#ifndef __linux__
    // Elsewhere a marked segment cannot be attached: mark it once both sides are attached.
    shmctl(Frame.Segment.shmid, IPC_RMID, nullptr);
#endif
    Frame.Attached = Sent && !AttachFailed;
    return Frame.Attached;
  }
};

TX11SharedFrames::TX11SharedFrames(std::unique_ptr<TImpl> Impl) : F(std::move(Impl)) {}
TX11SharedFrames::~TX11SharedFrames() = default;

std::unique_ptr<TX11SharedFrames> TX11SharedFrames::Create(const std::string& DisplayName,
                                                           uint64_t Window, int32_t Width,
                                                           int32_t Height, int Count) {
  if (Window == 0 || Width <= 0 || Height <= 0 || Width > 16384 || Height > 16384 ||
      Count < 1 || Count > 2)
    return nullptr;
  auto Impl = std::make_unique<TImpl>();
  Impl->Connection = XOpenDisplay(DisplayName.c_str());
  if (Impl->Connection == nullptr || !XShmQueryExtension(Impl->Connection)) return nullptr;
  Impl->Target = static_cast<::Window>(Window);
  Impl->Width = Width;
  Impl->Height = Height;
  XWindowAttributes Attributes{};
  if (!XGetWindowAttributes(Impl->Connection, Impl->Target, &Attributes)) return nullptr;
  // The device's X8R8G8B8, byte for byte.
  const Visual* Kind = Attributes.visual;
  if (Attributes.depth != 24 || Kind == nullptr || Kind->red_mask != 0xFF0000 ||
      Kind->green_mask != 0xFF00 || Kind->blue_mask != 0xFF)
    return nullptr;
  Impl->CompletionType = XShmGetEventBase(Impl->Connection) + ShmCompletion;
  Impl->Count = Count;
  for (int Index = 0; Index < Count; ++Index)
    if (!Impl->CreateFrame(Impl->Frames[static_cast<size_t>(Index)], Attributes.visual,
                           Attributes.depth))
      return nullptr;
  Impl->Context = XCreateGC(Impl->Connection, Impl->Target, 0, nullptr);
  if (Impl->Context == nullptr) return nullptr;
  XSetForeground(Impl->Connection, Impl->Context, BlackPixel(Impl->Connection,
                                                             DefaultScreen(Impl->Connection)));
  return std::unique_ptr<TX11SharedFrames>(new TX11SharedFrames(std::move(Impl)));
}

size_t TX11SharedFrames::FrameIndex(int Index) const {
  return Index >= 1 && F->Count == 2 ? 1 : 0;
}

int32_t TX11SharedFrames::Width() const { return F->Width; }
int32_t TX11SharedFrames::Height() const { return F->Height; }
int32_t TX11SharedFrames::Pitch() const { return F->Frames[0].Image->bytes_per_line / 4; }

uint32_t* TX11SharedFrames::Pixels(int Index) const {
  return reinterpret_cast<uint32_t*>(F->Frames[FrameIndex(Index)].Segment.shmaddr);
}

void TX11SharedFrames::WaitUntilRead(int Index) {
  TFrame& Wanted = F->Frames[FrameIndex(Index)];
  while (Wanted.Showings > 0) {
    // Only completions come to this connection: it selects no input on any window.
    XEvent Event;
    XNextEvent(F->Connection, &Event);
    if (Event.type != F->CompletionType) continue;
    XShmCompletionEvent Done;
    static_assert(sizeof Done <= sizeof Event);
    std::memcpy(&Done, &Event, sizeof Done);
    for (TFrame& Frame : F->Frames)
      if (Frame.Segment.shmseg == Done.shmseg && Frame.Showings > 0) --Frame.Showings;
  }
}

bool TX11SharedFrames::ShowRects(int Index, int32_t Left, int32_t Top,
                                 std::span<const TFrameRect> Rects) {
  for (const TFrameRect& Rect : Rects)
    if (Rect.Left < 0 || Rect.Top < 0 || Rect.Width <= 0 || Rect.Height <= 0 ||
        Rect.Width > F->Width - Rect.Left || Rect.Height > F->Height - Rect.Top)
      return false;
  TFrame& Frame = F->Frames[FrameIndex(Index)];
  for (size_t Put = 0; Put < Rects.size(); ++Put) {
    const TFrameRect& Rect = Rects[Put];
    // The server handles a connection's requests in order, so the last put's completion says
    // it has read the others too: one event a frame, whatever its rects.
    const bool Last = Put + 1 == Rects.size();
    if (!XShmPutImage(F->Connection, F->Target, F->Context, Frame.Image, Rect.Left, Rect.Top,
                      static_cast<int>(int64_t{Left} + Rect.Left),
                      static_cast<int>(int64_t{Top} + Rect.Top),
                      static_cast<unsigned>(Rect.Width), static_cast<unsigned>(Rect.Height),
                      Last ? True : False)) {
      // The puts before it asked for no completion: wait here until the server read them.
      XSync(F->Connection, False);
      return false;
    }
    if (Last) ++Frame.Showings;
  }
  XFlush(F->Connection);
  return true;
}

void TX11SharedFrames::FillBorder(int32_t ClientWidth, int32_t ClientHeight,
                                  const TFrameRect& Place) {
  std::vector<XRectangle> Bars;
  for (const TFrameRect& Bar : BorderRects(ClientWidth, ClientHeight, Place)) {
    if (Bar.Width <= 0 || Bar.Height <= 0) continue;
    // The client area is at most 16384 a side: every bar fits X's 16-bit rectangles.
    Bars.push_back(XRectangle{static_cast<short>(Bar.Left), static_cast<short>(Bar.Top),
                              static_cast<unsigned short>(Bar.Width),
                              static_cast<unsigned short>(Bar.Height)});
  }
  if (!Bars.empty())
    XFillRectangles(F->Connection, F->Target, F->Context, Bars.data(),
                    static_cast<int>(Bars.size()));
}

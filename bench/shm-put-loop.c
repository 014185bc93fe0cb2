/* The floor the game's presentation is measured against: a bare loop that puts an
 * already-scaled frame into a window through MIT-SHM, 100 times a second, on the fixed phase
 * the game keeps, for as long as it is told. Whatever the game and its X server spend beyond
 * this loop and its X server is the game's own work and the cost of its present path.
 *
 * Usage: shm-put-loop SECONDS FRAME_W FRAME_H [WINDOW_W WINDOW_H]
 * The window (the screen's size by default, as a full-screen game's) is black around the
 * frame, drawn once; each tick puts only the frame's rectangle, centred, and waits for the
 * server's completion of the put before the next one, as the game's two shared frames do. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static int Whole(const char* Text, long* Value) {
  char* End = NULL;
  errno = 0;
  *Value = strtol(Text, &End, 10);
  return errno == 0 && End != Text && *End == '\0' && *Value > 0 && *Value <= 16384;
}

static int64_t NowNs(void) {
  struct timespec Now;
  clock_gettime(CLOCK_MONOTONIC, &Now);
  return (int64_t)Now.tv_sec * 1000000000 + Now.tv_nsec;
}

int main(int argc, char** argv) {
  long Seconds = 0, FrameW = 0, FrameH = 0, WindowW = 0, WindowH = 0;
  if ((argc != 4 && argc != 6) || !Whole(argv[1], &Seconds) || !Whole(argv[2], &FrameW) ||
      !Whole(argv[3], &FrameH) || (argc == 6 && (!Whole(argv[4], &WindowW) ||
                                                 !Whole(argv[5], &WindowH)))) {
    fprintf(stderr, "usage: shm-put-loop SECONDS FRAME_W FRAME_H [WINDOW_W WINDOW_H]\n");
    return 2;
  }
  Display* Connection = XOpenDisplay(NULL);
  if (Connection == NULL) {
    fprintf(stderr, "shm-put-loop: cannot open the display '%s'\n", XDisplayName(NULL));
    return 1;
  }
  if (!XShmQueryExtension(Connection)) {
    fprintf(stderr, "shm-put-loop: the display has no MIT-SHM\n");
    return 1;
  }
  const int Screen = DefaultScreen(Connection);
  if (argc == 4) {
    WindowW = DisplayWidth(Connection, Screen);
    WindowH = DisplayHeight(Connection, Screen);
  }
  if (FrameW > WindowW || FrameH > WindowH) {
    fprintf(stderr, "shm-put-loop: a %ldx%ld frame does not fit a %ldx%ld window\n", FrameW,
            FrameH, WindowW, WindowH);
    return 2;
  }
  /* Override-redirect: the window is the screen's size at once, with no manager to ask. */
  XSetWindowAttributes Attributes;
  memset(&Attributes, 0, sizeof Attributes);
  Attributes.override_redirect = True;
  Attributes.background_pixel = BlackPixel(Connection, Screen);
  const Window Target = XCreateWindow(
      Connection, RootWindow(Connection, Screen), 0, 0, (unsigned)WindowW, (unsigned)WindowH, 0,
      CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &Attributes);
  XMapRaised(Connection, Target);
  const GC Context = XCreateGC(Connection, Target, 0, NULL);

  XShmSegmentInfo Segment;
  memset(&Segment, 0, sizeof Segment);
  XImage* Image = XShmCreateImage(Connection, DefaultVisual(Connection, Screen),
                                  (unsigned)DefaultDepth(Connection, Screen), ZPixmap, NULL,
                                  &Segment, (unsigned)FrameW, (unsigned)FrameH);
  if (Image == NULL || Image->bits_per_pixel != 32) {
    fprintf(stderr, "shm-put-loop: the screen is not 32 bits a pixel\n");
    return 1;
  }
  const size_t Bytes = (size_t)Image->bytes_per_line * (size_t)FrameH;
  Segment.shmid = shmget(IPC_PRIVATE, Bytes, IPC_CREAT | 0600);
  if (Segment.shmid < 0) {
    fprintf(stderr, "shm-put-loop: shmget of %zu bytes: %s\n", Bytes, strerror(errno));
    return 1;
  }
  Segment.shmaddr = Image->data = shmat(Segment.shmid, NULL, 0);
  Segment.readOnly = True;
  if (Segment.shmaddr == (char*)-1 || !XShmAttach(Connection, &Segment)) {
    fprintf(stderr, "shm-put-loop: cannot share memory with the display\n");
    shmctl(Segment.shmid, IPC_RMID, NULL);
    return 1;
  }
  XSync(Connection, False);
  shmctl(Segment.shmid, IPC_RMID, NULL);
  /* Stripes, so the frame is not a constant the server could skip. */
  for (long Row = 0; Row < FrameH; ++Row) {
    uint32_t* Line = (uint32_t*)(Image->data + Row * Image->bytes_per_line);
    for (long Column = 0; Column < FrameW; ++Column)
      Line[Column] = (uint32_t)(((Row / 4 + Column / 4) & 1) ? 0x204080u : 0x80c0e0u);
  }

  const int Completion = XShmGetEventBase(Connection) + ShmCompletion;
  const int Left = (int)((WindowW - FrameW) / 2);
  const int Top = (int)((WindowH - FrameH) / 2);
  const int64_t Period = 10000000;
  const int64_t Start = NowNs();
  const long Ticks = Seconds * 100;
  for (long Tick = 0; Tick < Ticks; ++Tick) {
    XShmPutImage(Connection, Target, Context, Image, 0, 0, Left, Top, (unsigned)FrameW,
                 (unsigned)FrameH, True);
    XFlush(Connection);
    for (;;) {
      XEvent Event;
      XNextEvent(Connection, &Event);
      if (Event.type == Completion) break;
    }
    const int64_t Due = Start + (Tick + 1) * Period;
    const int64_t LeftNs = Due - NowNs();
    if (LeftNs > 0) {
      const struct timespec Wait = {(time_t)(LeftNs / 1000000000), (long)(LeftNs % 1000000000)};
      nanosleep(&Wait, NULL);
    }
  }
  printf("shm-put-loop: %ld puts of %ldx%ld in %.2f s\n", Ticks, FrameW, FrameH,
         (double)(NowNs() - Start) / 1e9);
  XShmDetach(Connection, &Segment);
  XSync(Connection, False);
  shmdt(Segment.shmaddr);
  XCloseDisplay(Connection);
  return 0;
}

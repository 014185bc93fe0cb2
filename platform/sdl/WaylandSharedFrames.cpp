// wl_shm buffers on a wl_surface SDL made. Our objects live on an event queue of our own: SDL
// reads the connection and may queue our events, but only we dispatch them, and we dispatch
// nothing of SDL's. A buffer is written only after the compositor has released it.
#include "platform/sdl/WaylandSharedFrames.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <utility>

namespace {

template <auto Destroy>
struct TDestroyWith {
  template <class T>
  void operator()(T* Object) const {
    Destroy(Object);
  }
};

using TQueuePtr = std::unique_ptr<wl_event_queue, TDestroyWith<&wl_event_queue_destroy>>;
using TWrapperPtr = std::unique_ptr<wl_display, TDestroyWith<&wl_proxy_wrapper_destroy>>;
using TRegistryPtr = std::unique_ptr<wl_registry, TDestroyWith<&wl_registry_destroy>>;
using TShmPtr = std::unique_ptr<wl_shm, TDestroyWith<&wl_shm_destroy>>;
using TPoolPtr = std::unique_ptr<wl_shm_pool, TDestroyWith<&wl_shm_pool_destroy>>;
using TBufferPtr = std::unique_ptr<wl_buffer, TDestroyWith<&wl_buffer_destroy>>;

struct TFd {
  int Fd = -1;
  ~TFd() {
    if (Fd >= 0) close(Fd);
  }
};

struct TMapping {
  void* Address = MAP_FAILED;
  size_t Bytes = 0;
  ~TMapping() {
    if (Address != MAP_FAILED) munmap(Address, Bytes);
  }
};

struct TBuffer {
  TBufferPtr Buffer;
  uint32_t* Pixels = nullptr;
  bool Held = false;  // attached and committed, not released yet
};

struct TGlobals {
  wl_registry* Registry = nullptr;
  wl_shm* Shm = nullptr;
  bool HasXrgb = false;
};

void NoteFormat(void* Data, wl_shm*, uint32_t Format) {
  if (Format == WL_SHM_FORMAT_XRGB8888) static_cast<TGlobals*>(Data)->HasXrgb = true;
}

constexpr wl_shm_listener ShmListener{&NoteFormat};

void NoteGlobal(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface,
                uint32_t) {
  auto& Globals = *static_cast<TGlobals*>(Data);
  if (Globals.Shm != nullptr || std::strcmp(Interface, wl_shm_interface.name) != 0) return;
  // Version 1 has all we use; the bound object inherits the registry's queue.
  Globals.Shm = static_cast<wl_shm*>(wl_registry_bind(Registry, Name, &wl_shm_interface, 1));
  if (Globals.Shm != nullptr) wl_shm_add_listener(Globals.Shm, &ShmListener, &Globals);
}

void IgnoreGlobalRemoved(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener RegistryListener{&NoteGlobal, &IgnoreGlobalRemoved};

void NoteReleased(void* Data, wl_buffer*) { static_cast<TBuffer*>(Data)->Held = false; }

constexpr wl_buffer_listener BufferListener{&NoteReleased};

// wl_surface.damage_buffer came with version 4; before it damage is in surface coordinates.
constexpr uint32_t DamageBufferVersion = 4;

}  // namespace

struct TWaylandSharedFrames::TImpl {
  wl_display* Display = nullptr;
  wl_surface* Surface = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int Count = 2;
  bool Failed = false;
  // Destroyed in reverse: every proxy before the queue it is on.
  TQueuePtr Queue;
  TWrapperPtr Wrapper;
  TRegistryPtr Registry;
  TShmPtr Shm;
  TMapping Mapping;
  TPoolPtr Pool;
  std::array<TBuffer, 2> Buffers;
  TGlobals Globals;

  ~TImpl() {
    for (TBuffer& Buffer : Buffers) Buffer.Buffer.reset();
    Pool.reset();
    // The destroy requests go out now, not at SDL's next flush.
    if (Display != nullptr) wl_display_flush(Display);
  }

  // Reads what the connection holds into the queues (ours and SDL's), waiting up to
  // TimeoutMs for something to arrive, and dispatches ours. False once the connection failed.
  bool ReadQueue(int TimeoutMs) {
    while (wl_display_prepare_read_queue(Display, Queue.get()) != 0)
      if (wl_display_dispatch_queue_pending(Display, Queue.get()) < 0) return false;
    // A full socket (EAGAIN) is not a failure: the requests go with a later flush.
    if (wl_display_flush(Display) < 0 && errno != EAGAIN) {
      wl_display_cancel_read(Display);
      return false;
    }
    pollfd Socket{wl_display_get_fd(Display), POLLIN, 0};
    const int Ready = poll(&Socket, 1, TimeoutMs);
    if (Ready > 0 && (Socket.revents & POLLIN) != 0) {
      if (wl_display_read_events(Display) < 0) return false;
    } else {
      wl_display_cancel_read(Display);
      if (Ready > 0) return false;  // hung up or in error
    }
    return wl_display_dispatch_queue_pending(Display, Queue.get()) >= 0;
  }

  bool Setup(int32_t BufferCount) {
    Queue.reset(wl_display_create_queue(Display));
    if (!Queue) return false;
    // The registry is asked for through a wrapper on our queue, so that its events, and those
    // of every object made from it, arrive there from the first.
    Wrapper.reset(static_cast<wl_display*>(wl_proxy_create_wrapper(Display)));
    if (!Wrapper) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(Wrapper.get()), Queue.get());
    Registry.reset(wl_display_get_registry(Wrapper.get()));
    if (!Registry) return false;
    Globals.Registry = Registry.get();
    if (wl_registry_add_listener(Registry.get(), &RegistryListener, &Globals) != 0) return false;
    // The first round trip brings the globals (and binds wl_shm), the second its formats.
    const int Listed = wl_display_roundtrip_queue(Display, Queue.get());
    Shm.reset(Globals.Shm);
    if (Listed < 0 || !Shm || wl_display_roundtrip_queue(Display, Queue.get()) < 0 || !Globals.HasXrgb)
      return false;

    const size_t FrameBytes = static_cast<size_t>(Width) * 4u * static_cast<size_t>(Height);
    const size_t Bytes = FrameBytes * static_cast<size_t>(BufferCount);
    // A pool's size and a buffer's offset are 32-bit signed.
    if (Bytes > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
    TFd Memory;
    Memory.Fd = memfd_create("maze-frames", MFD_CLOEXEC);
    if (Memory.Fd < 0 || ftruncate(Memory.Fd, static_cast<off_t>(Bytes)) != 0) return false;
    Mapping.Address = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_SHARED, Memory.Fd, 0);
    if (Mapping.Address == MAP_FAILED) return false;
    Mapping.Bytes = Bytes;
    Pool.reset(wl_shm_create_pool(Shm.get(), Memory.Fd, static_cast<int32_t>(Bytes)));
    if (!Pool) return false;
    for (int32_t Index = 0; Index < BufferCount; ++Index) {
      TBuffer& Buffer = Buffers[static_cast<size_t>(Index)];
      const size_t Offset = FrameBytes * static_cast<size_t>(Index);
      Buffer.Buffer.reset(wl_shm_pool_create_buffer(Pool.get(), static_cast<int32_t>(Offset),
                                                    Width, Height, Width * 4,
                                                    WL_SHM_FORMAT_XRGB8888));
      if (!Buffer.Buffer ||
          wl_buffer_add_listener(Buffer.Buffer.get(), &BufferListener, &Buffer) != 0)
        return false;
      // A fresh memfd reads as zeros: every buffer starts black.
      Buffer.Pixels = reinterpret_cast<uint32_t*>(static_cast<char*>(Mapping.Address) + Offset);
    }
    // The buffers are made before we first attach one: an error in making them (the
    // compositor refusing the memory) shows here, not mid-game.
    return wl_display_roundtrip_queue(Display, Queue.get()) >= 0;
  }
};

TWaylandSharedFrames::TWaylandSharedFrames(std::unique_ptr<TImpl> Impl) : F(std::move(Impl)) {}
TWaylandSharedFrames::~TWaylandSharedFrames() = default;

std::unique_ptr<TWaylandSharedFrames> TWaylandSharedFrames::Create(wl_display* Display,
                                                                   wl_surface* Surface,
                                                                   int32_t Width,
                                                                   int32_t Height, int Count) {
  if (Display == nullptr || Surface == nullptr || Width <= 0 || Height <= 0 || Width > 16384 ||
      Height > 16384 || Count < 1 || Count > 2 || wl_display_get_error(Display) != 0)
    return nullptr;
  auto Impl = std::make_unique<TImpl>();
  Impl->Display = Display;
  Impl->Surface = Surface;
  Impl->Width = Width;
  Impl->Height = Height;
  Impl->Count = Count;
  if (!Impl->Setup(Count)) return nullptr;
  return std::unique_ptr<TWaylandSharedFrames>(new TWaylandSharedFrames(std::move(Impl)));
}

size_t TWaylandSharedFrames::BufferIndex(int Index) const {
  return Index >= 1 && F->Count == 2 ? 1 : 0;
}

int32_t TWaylandSharedFrames::Width() const { return F->Width; }
int32_t TWaylandSharedFrames::Height() const { return F->Height; }
int32_t TWaylandSharedFrames::Pitch() const { return F->Width; }

uint32_t* TWaylandSharedFrames::Pixels(int Index) const {
  return F->Buffers[BufferIndex(Index)].Pixels;
}

int TWaylandSharedFrames::TakeReleased(int TimeoutMs) {
  using TClock = std::chrono::steady_clock;
  const TClock::time_point Deadline = TClock::now() + std::chrono::milliseconds(TimeoutMs);
  for (bool LastLook = false;;) {
    if (F->Failed || wl_display_dispatch_queue_pending(F->Display, F->Queue.get()) < 0) {
      F->Failed = true;
      return -1;
    }
    for (int Index = 0; Index < F->Count; ++Index)
      if (!F->Buffers[static_cast<size_t>(Index)].Held) return Index;
    if (LastLook) return -1;
    const auto Left =
        std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now()).count();
    // One look that does not wait, even with no time left: a release may be in the socket.
    LastLook = Left <= 0;
    if (!F->ReadQueue(static_cast<int>(std::max<int64_t>(Left, 0)))) F->Failed = true;
  }
}

bool TWaylandSharedFrames::Show(int Index, std::span<const TRowBand> Bands) {
  for (const TRowBand& Band : Bands)
    if (Band.First < 0 || Band.Count <= 0 || Band.Count > F->Height - Band.First) return false;
  if (F->Failed || wl_display_get_error(F->Display) != 0) {
    F->Failed = true;
    return false;
  }
  TBuffer& Buffer = F->Buffers[BufferIndex(Index)];
  wl_surface_attach(F->Surface, Buffer.Buffer.get(), 0, 0);
  const bool InBufferRows =
      wl_proxy_get_version(reinterpret_cast<wl_proxy*>(F->Surface)) >= DamageBufferVersion;
  for (const TRowBand& Band : Bands) {
    if (InBufferRows) {
      wl_surface_damage_buffer(F->Surface, 0, Band.First, F->Width, Band.Count);
    } else {
      // Surface coordinates depend on a buffer scale SDL sets: the whole surface, then.
      wl_surface_damage(F->Surface, 0, 0, std::numeric_limits<int32_t>::max(),
                        std::numeric_limits<int32_t>::max());
      break;
    }
  }
  wl_surface_commit(F->Surface);
  Buffer.Held = true;
  if (wl_display_flush(F->Display) < 0 && errno != EAGAIN) {
    F->Failed = true;
    return false;
  }
  return true;
}

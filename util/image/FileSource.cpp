/*
 * Opens an image file, refuses whatever is not a regular file, and serves reads at given offsets,
 * with one implementation for Windows and one for POSIX systems. The constructor records the size
 * once, and callers of Read must keep each range within it. A read fills its whole target or
 * throws TImageError, also when the file has become shorter since it was opened.
 */
#include "util/image/FileSource.h"

#include <cassert>
#include <cerrno>
#include <cstring>

#include "util/image/ImageError.h"

#if defined(_WIN32)
#include <filesystem>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Call it straight after the failing call, since later library calls may overwrite errno.
[[noreturn]] void FailWithErrno(const std::string& FileName, const char* What) {
  throw TImageError(FileName, std::string(What) + " (" + std::strerror(errno) + ")");
}

#if !defined(_WIN32)
const char* KindOf(mode_t Mode) {
  if (S_ISDIR(Mode)) return "a directory";
  if (S_ISFIFO(Mode)) return "a FIFO";
  if (S_ISSOCK(Mode)) return "a socket";
  if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "a device";
  return "not a plain file";
}
#endif

}  // namespace

#if !defined(_WIN32)
TFileSource::TDescriptor::~TDescriptor() {
  if (Fd >= 0) ::close(Fd);
}

// Non-blocking, so that opening a FIFO returns at once; the type is then checked on the open
// descriptor, which no rename can swap under us.
TFileSource::TFileSource(const std::string& FileName)
    : TImageSource(FileName), FFile(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
  // A throw from here on still closes an open descriptor: FFile is already built, so its
  // destructor runs although that of TFileSource does not.
  if (FFile.Fd < 0) FailWithErrno(FileName, "cannot open the file");
  struct stat Info {};
  if (::fstat(FFile.Fd, &Info) != 0) FailWithErrno(FileName, "cannot read the file's status");
  if (!S_ISREG(Info.st_mode))
    throw TImageError(FileName, std::string("not a regular file (") + KindOf(Info.st_mode) + ")");
  FSize = static_cast<uint64_t>(Info.st_size);
}

void TFileSource::Read(uint64_t At, std::span<uint8_t> Target) {
  assert(At <= FSize && Target.size() <= FSize - At);
  size_t Done = 0;
  // pread may deliver less than asked: if 60 of 100 bytes arrive, the next call asks for 40 at At
  // + 60.
  while (Done < Target.size()) {
    const ssize_t Got = ::pread(FFile.Fd, Target.data() + Done, Target.size() - Done,
                                static_cast<off_t>(At + Done));
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) FailWithErrno(FileName(), "cannot read the file");
    // Zero means end of file before the recorded size; without this check the loop would never
    // end.
    if (Got == 0) throw TImageError(FileName(), "the file shrank while it was read");
    Done += static_cast<size_t>(Got);
  }
}
#else
TFileSource::TFileSource(const std::string& FileName) : TImageSource(FileName) {
  std::error_code Error;
  if (!std::filesystem::is_regular_file(FileName, Error))
    throw TImageError(FileName, "not a regular file");
  FIn.open(FileName, std::ios::binary);
  if (!FIn) FailWithErrno(FileName, "cannot open the file");
  FIn.seekg(0, std::ios::end);
  const std::streamoff End = FIn.tellg();
  if (End < 0) throw TImageError(FileName, "cannot determine the file size");
  FSize = static_cast<uint64_t>(End);
}

void TFileSource::Read(uint64_t At, std::span<uint8_t> Target) {
  assert(At <= FSize && Target.size() <= FSize - At);
  if (Target.empty()) return;
  // An earlier read that failed leaves its error flags set, and seekg would then do nothing.
  FIn.clear();
  FIn.seekg(static_cast<std::streamoff>(At), std::ios::beg);
  if (!FIn.read(reinterpret_cast<char*>(Target.data()), static_cast<std::streamsize>(Target.size())))
    throw TImageError(FileName(), FIn.eof() ? "the file shrank while it was read"
                                            : "cannot read the file");
}
#endif

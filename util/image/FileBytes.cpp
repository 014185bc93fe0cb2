/*
 * Loads a whole regular file into a vector, with one implementation for Windows and one for other
 * systems. Both refuse other kinds of file and compare the length with the limit before allocating
 * the buffer. The descriptor version makes its checks on the file it has already opened, while the
 * Windows one tests the path and then opens a stream.
 */
#include "util/image/FileBytes.h"

#include <cerrno>
#include <cstring>

#include "util/image/ImageError.h"

#if defined(_WIN32)
#include <filesystem>
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Call this directly after the failed call, before another one can overwrite errno.
[[noreturn]] void FailWithErrno(const std::string& FileName, const char* What) {
  throw TImageError(FileName, std::string(What) + " (" + std::strerror(errno) + ")");
}

// The limit itself passes: 1073741824 bytes are accepted, one more throws.
void CheckSize(const std::string& FileName, int64_t Size) {
  if (Size > MaxImageFileBytes)
    throw TImageError(FileName, "file of " + std::to_string(Size) +
                                    " bytes too large for an image (at most " +
                                    std::to_string(MaxImageFileBytes) + ")");
}

#if !defined(_WIN32)
// Serves only the error text, once the regular-file test has failed.
const char* KindOf(mode_t Mode) {
  if (S_ISDIR(Mode)) return "a directory";
  if (S_ISFIFO(Mode)) return "a FIFO";
  if (S_ISSOCK(Mode)) return "a socket";
  if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "a device";
  return "not a plain file";
}

// Closes the descriptor on every path.
class TFileDescriptor {
public:
  // Takes ownership of Fd, even a negative one from a failed open, which the destructor leaves
  // alone.
  explicit TFileDescriptor(int Fd) : FFd(Fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  // A copy would close the same number twice, perhaps after it was given to another file.
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return FFd; }

private:
  int FFd;
};
#endif

}  // namespace

#if !defined(_WIN32)
std::vector<uint8_t> ReadFileBytes(const std::string& FileName) {
  // Non-blocking, so that opening a FIFO returns at once; the type is then checked on the
  // open descriptor, which no rename can swap under us.
  TFileDescriptor File(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (File.Get() < 0) FailWithErrno(FileName, "cannot open the file");
  struct stat Info {};
  if (::fstat(File.Get(), &Info) != 0) FailWithErrno(FileName, "cannot read the file's status");
  if (!S_ISREG(Info.st_mode))
    throw TImageError(FileName, std::string("not a regular file (") + KindOf(Info.st_mode) + ")");
  CheckSize(FileName, Info.st_size);
  // The length is checked before the buffer is made; a file that grew meanwhile is read
  // only up to the checked length.
  std::vector<uint8_t> Bytes(static_cast<size_t>(Info.st_size));
  // A read may return less than asked, so a 10-byte file can arrive as 6 and then 4. An empty file
  // skips the loop.
  size_t Done = 0;
  while (Done < Bytes.size()) {
    const ssize_t Got = ::read(File.Get(), Bytes.data() + Done, Bytes.size() - Done);
    // A signal interrupted the call before it read anything; Done is unchanged, so the same
    // request is repeated.
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) FailWithErrno(FileName, "cannot read the file");
    // End of file before the checked length; without this throw the loop would never end.
    if (Got == 0) throw TImageError(FileName, "the file shrank while it was read");
    Done += static_cast<size_t>(Got);
  }
  return Bytes;
}
#else
std::vector<uint8_t> ReadFileBytes(const std::string& FileName) {
  // With Error passed, a failed status query yields false instead of a filesystem exception, so
  // callers still get TImageError.
  std::error_code Error;
  if (!std::filesystem::is_regular_file(FileName, Error))
    throw TImageError(FileName, "not a regular file");
  std::ifstream In(FileName, std::ios::binary);
  if (!In) FailWithErrno(FileName, "cannot open the file");
  In.seekg(0, std::ios::end);
  const std::streamoff Size = In.tellg();
  // tellg returns -1 on failure, which must be caught before the cast to size_t makes it huge.
  if (Size < 0) throw TImageError(FileName, "cannot determine the file size");
  CheckSize(FileName, Size);
  In.seekg(0, std::ios::beg);
  std::vector<uint8_t> Bytes(static_cast<size_t>(Size));
  // A short read also sets the stream's fail state, so a partly filled buffer is never returned.
  if (Size > 0 && !In.read(reinterpret_cast<char*>(Bytes.data()), Size))
    throw TImageError(FileName, "cannot read the file");
  return Bytes;
}
#endif

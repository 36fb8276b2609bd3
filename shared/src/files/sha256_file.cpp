/*
 * Hashes a file on a worker by feeding it to the hasher slice by slice, with one buffer reused
 * throughout. A failed open or read throws there with errno's code and the path.
 */
#include "shared/src/files/sha256_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

#include "platform/async/worker.h"
#include "platform/digest/sha256.h"

namespace tessarel {
namespace {

constexpr std::size_t kSliceBytes = 1 << 20;

[[noreturn]] void failReading(const std::string& path) {
  throw std::system_error(errno, std::generic_category(), "Cannot read \"" + path + "\"");
}

std::string hashFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failReading(path);
  // Closes the descriptor on each way out, including a throw from the read loop.
  std::unique_ptr<int, void (*)(int*)> closing(new int(fd), [](int* held) {
    ::close(*held);
    delete held;
  });
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  platform::Sha256 hasher;
  std::vector<std::uint8_t> slice(kSliceBytes);
  while (true) {
    const ssize_t got = ::read(fd, slice.data(), slice.size());
    if (got < 0) {
      // A signal interrupted the read before any data came, so it is simply repeated.
      if (errno == EINTR) continue;
      failReading(path);
    }
    if (got == 0) break;
    // Only the `got` bytes just read count; the rest of the slice may hold older data.
    hasher.update(std::span(slice.data(), static_cast<std::size_t>(got)));
  }
  return hasher.finishHex();
}

}  // namespace

platform::Future<std::string> sha256File(std::string path) { return platform::runOnWorker(&hashFile, std::move(path)); }

}  // namespace tessarel

/*
 * Computes the SHA-256 of a file's content as lower-case hex, with the blocking reads handed to
 * platform::runOnWorker. hashFile feeds the file to OpenSSL slice by slice, so memory use does not
 * grow with file size, and reports failures by throwing.
 */
#include "shared/src/utils/files/sha256_file.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/async/worker.h"

namespace tessarel {
namespace {

constexpr std::size_t kSliceBytes = 1 << 20;

// Reads errno, so it must run straight after the failed call, before another call can overwrite
// it.
[[noreturn]] void failReading(const std::string& path) {
  throw std::system_error(errno, std::generic_category(), "Cannot read \"" + path + "\"");
}

std::string hashFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failReading(path);
  // Owns the descriptor from here on: the deleter closes it on return and on each throw below.
  std::unique_ptr<int, void (*)(int*)> closing(new int(fd), [](int* held) {
    ::close(*held);
    delete held;
  });
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
  std::vector<unsigned char> slice(kSliceBytes);
  while (true) {
    const ssize_t got = ::read(fd, slice.data(), slice.size());
    if (got < 0) {
      // A signal interrupted the read before it delivered bytes, so repeating it skips nothing.
      if (errno == EINTR) continue;
      failReading(path);
    }
    if (got == 0) break;
    EVP_DigestUpdate(context.get(), slice.data(), static_cast<std::size_t>(got));
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xaf gives "a", then "f".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0xf];
  }
  return hex;
}

}  // namespace

platform::Future<std::string> sha256File(std::string path) { return platform::runOnWorker(&hashFile, std::move(path)); }

}  // namespace tessarel

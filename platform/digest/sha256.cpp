/*
 * Computes SHA-256 through OpenSSL and writes digests as lower-case hexadecimal. The one-shot
 * functions hash a whole buffer in one call, while the Sha256 class keeps an OpenSSL context
 * between parts; the file reader feeds that class slice by slice. Both ways use the one digest
 * object fetched on first use. Failures in OpenSSL surface as std::runtime_error, failures of the
 * file as std::system_error.
 */
#include "platform/digest/sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/digest/crypto_library.h"

namespace tessarel::platform {
namespace {

// Fetched once: EVP_sha256() looks the implementation up again on every digest, which costs as much as hashing
// half a kilobyte (a report payload hashes thousands of blocks of that size). Shared read-only by every thread.
const EVP_MD* sha256Digest() {
  // A failed fetch leaves null here for the rest of the process, so each caller tests the result
  // before hashing.
  static EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return digest;
}

}  // namespace

std::string lowerHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex(bytes.size() * 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The high half of the byte comes first: 0xA7 gives 'a' (10), then '7'.
    hex[2 * i] = kDigits[bytes[i] >> 4];
    hex[2 * i + 1] = kDigits[bytes[i] & 0x0f];
  }
  return hex;
}

std::string sha256Hex(std::span<const std::uint8_t> data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!sha256Digest() || EVP_Digest(data.data(), data.size(), digest, &length, sha256Digest(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return lowerHex(std::span<const std::uint8_t>(digest, length));
}

std::string sha256FileRangeHex(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length) {
  constexpr std::size_t kSliceBytes = std::size_t{1} << 20;
  const auto fail = [&path](int code) {
    throw std::system_error(code, std::generic_category(), "Cannot read \"" + path.string() + "\"");
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  // The deleter closes the descriptor both on the normal return and when one of the throws below
  // unwinds the function.
  std::unique_ptr<int, void (*)(int*)> closing(new int(fd), [](int* held) {
    ::close(*held);
    delete held;
  });
  ::posix_fadvise(fd, static_cast<off_t>(offset), static_cast<off_t>(length), POSIX_FADV_SEQUENTIAL);
  Sha256 hasher;
  // A range under 1 MiB gets a buffer of just its own length. With length 0 the loop never runs
  // and the result is the digest of no bytes.
  std::vector<std::uint8_t> slice(static_cast<std::size_t>(std::min<std::uint64_t>(kSliceBytes, length)));
  std::uint64_t done = 0;
  while (done < length) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(slice.size(), length - done));
    // pread takes its position explicitly, so a short read only moves `done` and the next pass
    // asks for the rest. With full reads, 2,500,000 bytes arrive as 1,048,576, 1,048,576 and
    // 402,848.
    const ssize_t got = ::pread(fd, slice.data(), wanted, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(errno);
    if (got == 0) fail(EIO);  // the file ends inside the range
    hasher.update(std::span(slice.data(), static_cast<std::size_t>(got)));
    done += static_cast<std::uint64_t>(got);
  }
  return hasher.finishHex();
}

std::string sha256Hex(std::string_view data) {
  return sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

std::array<std::uint8_t, 32> sha256Bytes(std::string_view data) {
  std::array<std::uint8_t, 32> digest{};
  unsigned int length = 0;
  // The length test guarantees that the digest filled all 32 bytes of the array.
  if (!sha256Digest() || EVP_Digest(data.data(), data.size(), digest.data(), &length, sha256Digest(), nullptr) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("SHA-256 failed");
  }
  return digest;
}

// Both names expand to entries of the function table, so building a hasher opens the library if
// nothing has done so yet.
Sha256::Sha256() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
  if (!context_ || !sha256Digest() || EVP_DigestInit_ex(context_.get(), sha256Digest(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available");
  }
}

Sha256::~Sha256() = default;

void Sha256::update(std::span<const std::uint8_t> part) {
  if (EVP_DigestUpdate(context_.get(), part.data(), part.size()) != 1) throw std::runtime_error("SHA-256 failed");
}

std::string Sha256::finishHex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) throw std::runtime_error("SHA-256 failed");
  return lowerHex(std::span<const std::uint8_t>(digest, length));
}

}  // namespace tessarel::platform

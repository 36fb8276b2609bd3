#pragma once

// SHA-256 as the lower-case hexadecimal text that content addresses, record hashes and request signatures use.
// Pure and thread-safe: the worker pool hashes big inputs with it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace tessarel::platform {

// Two lower-case hexadecimal digits per byte.
[[nodiscard]] std::string lowerHex(std::span<const std::uint8_t> bytes);

[[nodiscard]] std::string sha256Hex(std::span<const std::uint8_t> data);
[[nodiscard]] std::string sha256Hex(std::string_view data);
// The 32 bytes themselves, for what carries a digest in base64 (content security policy hashes).
[[nodiscard]] std::array<std::uint8_t, 32> sha256Bytes(std::string_view data);

// The digest of `length` bytes of the file from `offset` on, read in fixed slices so that memory stays constant;
// blocking, for worker threads. Throws std::system_error when the file cannot be read or is shorter than the range.
[[nodiscard]] std::string sha256FileRangeHex(const std::filesystem::path& path, std::uint64_t offset,
                                             std::uint64_t length);

// The same digest over input given in parts, for what is read in slices.
class Sha256 {
 public:
  // Throws std::runtime_error when the library offers no SHA-256.
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::span<const std::uint8_t> part);
  // The digest of everything given so far; the hasher is spent afterwards.
  [[nodiscard]] std::string finishHex();

 private:
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context_;
};

}  // namespace tessarel::platform


#include <stdexcept>
#include <string>

// The table's members keep OpenSSL's own names: the header's call redirects are for its callers.
#define TESSAREL_CRYPTO_NO_REDIRECTS
#include "engine/library_set.h"
#include "platform/digest/crypto_library.h"

namespace tessarel::platform {

const CryptoLibrary& cryptoLibrary() {
  static const CryptoLibrary library = [] {
    // Never closed: OpenSSL keeps its providers and their threads' state for the life of the process.
    engine::LibrarySet libraries({CryptoLibrary::kFileName}, "cryptography");
    CryptoLibrary bound;
#define TESSAREL_CRYPTO_BIND(name) libraries.bind<std::runtime_error>(bound.name, #name);
    TESSAREL_CRYPTO_FUNCTIONS(TESSAREL_CRYPTO_BIND)
#undef TESSAREL_CRYPTO_BIND
    // The library is often opened by a worker job, after the shared pool has registered its wait for the jobs at
    // exit. The clean-up OpenSSL would register then runs before that wait and frees its tables under a job still
    // hashing, so it is left out: the process's end frees them.
    if (bound.OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1) {
      throw std::runtime_error("The cryptography library did not start");
    }
    return bound;
  }();
  return library;
}

}  // namespace tessarel::platform

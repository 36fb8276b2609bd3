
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
    return bound;
  }();
  return library;
}

}  // namespace tessarel::platform

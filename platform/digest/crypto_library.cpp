#include <dlfcn.h>

#include <stdexcept>
#include <string>

// The table's members keep OpenSSL's own names: the header's call redirects are for its callers.
#define TESSAREL_CRYPTO_NO_REDIRECTS
#include "platform/digest/crypto_library.h"

namespace tessarel::platform {

const CryptoLibrary& cryptoLibrary() {
  static const CryptoLibrary library = [] {
    // Never closed: OpenSSL keeps its providers and their threads' state for the life of the process.
    void* handle = dlopen(CryptoLibrary::kFileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      throw std::runtime_error(std::string("Cannot open ") + CryptoLibrary::kFileName + ": " +
                               (reason != nullptr ? reason : "unknown error"));
    }
    CryptoLibrary bound;
#define TESSAREL_CRYPTO_BIND(name)                                           \
  bound.name = reinterpret_cast<decltype(bound.name)>(dlsym(handle, #name)); \
  if (bound.name == nullptr) throw std::runtime_error(std::string(CryptoLibrary::kFileName) + " lacks " #name);
    TESSAREL_CRYPTO_FUNCTIONS(TESSAREL_CRYPTO_BIND)
#undef TESSAREL_CRYPTO_BIND
    return bound;
  }();
  return library;
}

}  // namespace tessarel::platform

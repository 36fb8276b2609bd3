#include <dlfcn.h>

#include <string>

#include "shared/src/files/zip_archive.h"

// The table's members keep libzip's own names: the header's call redirects are for zip_archive.cpp alone.
#define TESSAREL_ZIP_NO_REDIRECTS
#include "shared/src/files/zip_library.h"

namespace tessarel {

const ZipLibrary& zipLibrary() {
  static const ZipLibrary library = [] {
    // Never closed: archives opened through it may outlive any point at which closing it would be safe.
    void* handle = dlopen(ZipLibrary::kFileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      throw ZipArchiveError(std::string("Cannot open ") + ZipLibrary::kFileName + ": " +
                            (reason != nullptr ? reason : "unknown error"));
    }
    ZipLibrary bound;
#define TESSAREL_ZIP_BIND(name)                                              \
  bound.name = reinterpret_cast<decltype(bound.name)>(dlsym(handle, #name)); \
  if (bound.name == nullptr) throw ZipArchiveError(std::string(ZipLibrary::kFileName) + " lacks " #name);
    TESSAREL_ZIP_FUNCTIONS(TESSAREL_ZIP_BIND)
#undef TESSAREL_ZIP_BIND
    return bound;
  }();
  return library;
}

}  // namespace tessarel

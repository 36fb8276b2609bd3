
#include <string>

#include "shared/src/files/zip_archive.h"

// The table's members keep libzip's own names: the header's call redirects are for zip_archive.cpp alone.
#define TESSAREL_ZIP_NO_REDIRECTS
#include "engine/library_set.h"
#include "shared/src/files/zip_library.h"

namespace tessarel {

const ZipLibrary& zipLibrary() {
  static const ZipLibrary library = [] {
    // Never closed: archives opened through it may outlive any point at which closing it would be safe.
    engine::LibrarySet libraries({ZipLibrary::kFileName}, "archive");
    ZipLibrary bound;
#define TESSAREL_ZIP_BIND(name) libraries.bind<ZipArchiveError>(bound.name, #name);
    TESSAREL_ZIP_FUNCTIONS(TESSAREL_ZIP_BIND)
#undef TESSAREL_ZIP_BIND
    return bound;
  }();
  return library;
}

}  // namespace tessarel

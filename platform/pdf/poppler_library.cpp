#include <poppler.h>

#include <string>

#include "platform/pdf/pdf_document.h"

// The table's members keep poppler's own names: the header's call redirects are for pdf_document.cpp alone.
#define TESSAREL_POPPLER_NO_REDIRECTS
#include "engine/library_set.h"
#include "platform/pdf/poppler_library.h"

namespace tessarel::platform {

const PopplerLibrary& popplerLibrary() {
  static const PopplerLibrary library = [] {
    // Never closed: poppler's types stay registered with GObject for the life of the process.
    engine::LibrarySet libraries({PopplerLibrary::kFileName}, "PDF");
    PopplerLibrary bound;
#define TESSAREL_POPPLER_BIND(name) libraries.bind<PdfError>(bound.name, #name);
    TESSAREL_POPPLER_FUNCTIONS(TESSAREL_POPPLER_BIND)
#undef TESSAREL_POPPLER_BIND
    return bound;
  }();
  return library;
}

}  // namespace tessarel::platform

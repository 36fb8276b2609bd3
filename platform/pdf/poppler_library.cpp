#include <dlfcn.h>
#include <poppler.h>

#include <string>

#include "platform/pdf/pdf_document.h"

// The table's members keep poppler's own names: the header's call redirects are for pdf_document.cpp alone.
#define TESSAREL_POPPLER_NO_REDIRECTS
#include "platform/pdf/poppler_library.h"

namespace tessarel::platform {

const PopplerLibrary& popplerLibrary() {
  static const PopplerLibrary library = [] {
    // Never closed: poppler's types stay registered with GObject for the life of the process.
    void* handle = dlopen(PopplerLibrary::kFileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      throw PdfError(std::string("Cannot open ") + PopplerLibrary::kFileName + ": " +
                     (reason != nullptr ? reason : "unknown error"));
    }
    PopplerLibrary bound;
#define TESSAREL_POPPLER_BIND(name)                                          \
  bound.name = reinterpret_cast<decltype(bound.name)>(dlsym(handle, #name)); \
  if (bound.name == nullptr) throw PdfError(std::string(PopplerLibrary::kFileName) + " lacks " #name);
    TESSAREL_POPPLER_FUNCTIONS(TESSAREL_POPPLER_BIND)
#undef TESSAREL_POPPLER_BIND
    return bound;
  }();
  return library;
}

}  // namespace tessarel::platform

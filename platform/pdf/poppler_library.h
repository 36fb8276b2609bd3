#pragma once

// Only for pdf_document.cpp, after <poppler.h>: poppler and what it brings (NSS, lcms, OpenJPEG, libtiff) take a
// tenth of the first frame to load, and the first screen shows no PDF, so the library is not linked but opened with
// dlopen when the first document opens. Each poppler function the document calls is looked up once; the macros below
// send the calls through that table, so the code reads as plain poppler calls.

#define TESSAREL_POPPLER_FUNCTIONS(X) \
  X(poppler_document_get_n_pages)     \
  X(poppler_document_get_page)        \
  X(poppler_document_new_from_bytes)  \
  X(poppler_page_get_size)            \
  X(poppler_page_render)              \
  X(poppler_page_render_for_printing_with_options)

namespace tessarel::platform {

struct PopplerLibrary {
#define TESSAREL_POPPLER_POINTER(name) decltype(&::name) name = nullptr;
  TESSAREL_POPPLER_FUNCTIONS(TESSAREL_POPPLER_POINTER)
#undef TESSAREL_POPPLER_POINTER

  // The library's file name, as its package installs it.
  static constexpr const char* kFileName = "libpoppler-glib.so.8";
};

// Opens the library on the first call and answers its functions; throws PdfError naming the library or the function
// when it does not open or lacks one. First called on the main loop, when a document opens: the library's
// initialisers must not race the toolkit.
[[nodiscard]] const PopplerLibrary& popplerLibrary();

}  // namespace tessarel::platform

#ifndef TESSAREL_POPPLER_NO_REDIRECTS
#define TESSAREL_POPPLER_REDIRECT(name) ::tessarel::platform::popplerLibrary().name
#define poppler_document_get_n_pages TESSAREL_POPPLER_REDIRECT(poppler_document_get_n_pages)
#define poppler_document_get_page TESSAREL_POPPLER_REDIRECT(poppler_document_get_page)
#define poppler_document_new_from_bytes TESSAREL_POPPLER_REDIRECT(poppler_document_new_from_bytes)
#define poppler_page_get_size TESSAREL_POPPLER_REDIRECT(poppler_page_get_size)
#define poppler_page_render TESSAREL_POPPLER_REDIRECT(poppler_page_render)
#define poppler_page_render_for_printing_with_options \
  TESSAREL_POPPLER_REDIRECT(poppler_page_render_for_printing_with_options)
#endif

#include <webkit2/webkit2.h>

#include <stdexcept>
#include <string>

// The table's members keep WebKit's own names: the header's call redirects are for web_view.cpp alone.
#define TESSAREL_WEB_KIT_NO_REDIRECTS
#include "engine/library_set.h"
#include "platform/webview/web_kit_library.h"

namespace tessarel::platform {

const WebKitLibrary& webKitLibrary() {
  static const WebKitLibrary library = [] {
    // Never closed: WebKit's types stay registered with GObject for the life of the process.
    engine::LibrarySet libraries({WebKitLibrary::kFileName}, "web engine");
    WebKitLibrary bound;
#define TESSAREL_WEB_KIT_BIND(name) libraries.bind<std::runtime_error>(bound.name, #name);
    TESSAREL_WEB_KIT_FUNCTIONS(TESSAREL_WEB_KIT_BIND)
#undef TESSAREL_WEB_KIT_BIND
    return bound;
  }();
  return library;
}

}  // namespace tessarel::platform

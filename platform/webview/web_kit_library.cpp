#include <dlfcn.h>
#include <webkit2/webkit2.h>

#include <stdexcept>
#include <string>

// The table's members keep WebKit's own names: the header's call redirects are for web_view.cpp alone.
#define TESSAREL_WEB_KIT_NO_REDIRECTS
#include "platform/webview/web_kit_library.h"

namespace tessarel::platform {

const WebKitLibrary& webKitLibrary() {
  static const WebKitLibrary library = [] {
    // Never closed: WebKit's types stay registered with GObject for the life of the process.
    void* handle = dlopen(WebKitLibrary::kFileName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      throw std::runtime_error(std::string("Cannot open ") + WebKitLibrary::kFileName + ": " +
                               (reason != nullptr ? reason : "unknown error"));
    }
    WebKitLibrary bound;
#define TESSAREL_WEB_KIT_BIND(name)                                          \
  bound.name = reinterpret_cast<decltype(bound.name)>(dlsym(handle, #name)); \
  if (bound.name == nullptr) throw std::runtime_error(std::string(WebKitLibrary::kFileName) + " lacks " #name);
    TESSAREL_WEB_KIT_FUNCTIONS(TESSAREL_WEB_KIT_BIND)
#undef TESSAREL_WEB_KIT_BIND
    return bound;
  }();
  return library;
}

}  // namespace tessarel::platform

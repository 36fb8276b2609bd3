#include "shared/src/utils/external_url_rule.h"

#include <glib.h>

#include <string>

namespace tessarel {

bool opensOutsideTheApp(std::string_view url) {
  const std::string uri(url);
  if (uri.empty() || !g_uri_is_valid(uri.c_str(), G_URI_FLAGS_NONE, nullptr)) return false;
  // Lower case, interned by GLib.
  const char* peeked = g_uri_peek_scheme(uri.c_str());
  const std::string scheme = peeked ? peeked : "";
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

}  // namespace tessarel

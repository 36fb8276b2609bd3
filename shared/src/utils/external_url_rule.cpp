#include "shared/src/utils/external_url_rule.h"

#include <glib.h>

namespace tessarel {

std::string uriSchemeOf(std::string_view url) {
  const std::string uri(url);
  // Lower case, interned by GLib.
  const char* scheme = g_uri_peek_scheme(uri.c_str());
  return scheme ? scheme : "";
}

bool opensOutsideTheApp(std::string_view url) {
  const std::string uri(url);
  if (uri.empty() || !g_uri_is_valid(uri.c_str(), G_URI_FLAGS_NONE, nullptr)) return false;
  const std::string scheme = uriSchemeOf(uri);
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool opensOutsideAsWebPage(std::string_view url) {
  if (!opensOutsideTheApp(url) || uriSchemeOf(url) == "mailto") return false;
  GUri* uri = g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  const char* host = g_uri_get_host(uri);
  const bool present = host && *host;
  g_uri_unref(uri);
  return present;
}

}  // namespace tessarel

/*
 * Compares addresses to decide where the web view may go and which page is the renderer, and masks
 * tokens in addresses meant for the log. The comparisons work on parsed parts; the masking works
 * on the raw text, so what it does not replace stays exactly as written.
 */
#include "app/services/report_renderer/report_renderer_navigation.h"

#include <glib.h>

#include <memory>
#include <optional>

namespace tessarel {
namespace {

struct ParsedUri {
  std::string scheme;
  std::string host;
  int port = -1;
  std::string path;
};

std::optional<ParsedUri> parse(std::string_view text) {
  const std::string copy(text);
  GUri* uri =
      g_uri_parse(copy.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE), nullptr);
  if (uri == nullptr) return std::nullopt;
  ParsedUri parsed;
  parsed.scheme = g_uri_get_scheme(uri);
  if (const char* host = g_uri_get_host(uri)) parsed.host = host;
  parsed.port = g_uri_get_port(uri);
  parsed.path = g_uri_get_path(uri);
  g_uri_unref(uri);
  for (char& c : parsed.host) c = g_ascii_tolower(c);
  return parsed;
}

bool samePage(const ParsedUri& a, const ParsedUri& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port && a.path == b.path;
}

}  // namespace

bool isAllowedNativeReportRendererNavigation(std::string_view target, std::string_view rendererUri) {
  const std::optional<ParsedUri> to = parse(target);
  if (!to) return false;
  if (to->scheme == "about") return to->path == "blank" || to->path == "srcdoc";
  const std::optional<ParsedUri> renderer = parse(rendererUri);
  return renderer && samePage(*to, *renderer);
}

bool isReportRendererPage(std::string_view pageUri, std::string_view rendererUri) {
  const std::optional<ParsedUri> page = parse(pageUri);
  const std::optional<ParsedUri> renderer = parse(rendererUri);
  // Without the scheme test, an "about:blank" page would match a renderer address that is itself
  // "about:blank".
  return page && renderer && page->scheme != "about" && samePage(*page, *renderer);
}

std::string redactReportRendererUrl(std::string_view url) {
  std::string text(url);
  if (!g_uri_is_valid(text.c_str(), G_URI_FLAGS_ENCODED, nullptr)) return text;
  const std::size_t query = text.find('?');
  if (query == std::string::npos) return text;
  const std::size_t fragment = text.find('#', query);
  const std::size_t end = fragment == std::string::npos ? text.size() : fragment;
  std::string rebuilt;
  bool redacted = false;
  std::size_t start = query + 1;
  // `<=` also visits an empty last parameter: in "?a=1&" the second round starts at `end`, adds
  // the "&" back and ends the loop.
  while (start <= end) {
    std::size_t next = text.find('&', start);
    if (next == std::string::npos || next > end) next = end;
    std::string parameter = text.substr(start, next - start);
    const std::string rawName = parameter.substr(0, parameter.find('='));
    std::string name = rawName;
    for (char& c : name) {
      if (c == '+') c = ' ';
    }
    // The name is compared decoded, so "%74oken=x" counts as "token" too, yet the rebuilt text
    // keeps the name as it was written: "%74oken=%3Credacted%3E".
    std::unique_ptr<char, decltype(&g_free)> decoded(g_uri_unescape_string(name.c_str(), nullptr), &g_free);
    if (decoded && std::string_view(decoded.get()) == "token") {
      parameter = rawName + "=%3Credacted%3E";
      redacted = true;
    }
    if (start > query + 1) rebuilt += '&';
    rebuilt += parameter;
    start = next + 1;
  }
  if (!redacted) return text;
  return text.substr(0, query + 1) + rebuilt + text.substr(end);
}

}  // namespace tessarel

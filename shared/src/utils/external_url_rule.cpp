/*
 * Decides which addresses may be handed to another application and in what form.
 * opensOutsideTheApp is the gate that externalUrlToOpen and opensOutsideAsWebPage pass first; both
 * then ask uriSchemeOf whether the address is a mail address, which the former rebuilds with its
 * permitted fields and the latter refuses.
 */
#include "shared/src/utils/external_url_rule.h"

#include <glib.h>

#include <array>

#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {
namespace {

constexpr std::array<std::string_view, 5> kMessageFields = {"to", "cc", "bcc", "subject", "body"};

// The query field's name, percent-decoded, in lower case; empty when it does not decode.
std::string fieldName(std::string_view field) {
  // Decoding comes before the comparison, so "%63c" counts as "cc". An empty result matches no
  // permitted name, and the field is dropped.
  const std::string name(field.substr(0, field.find('=')));
  gchar* decoded = g_uri_unescape_string(name.c_str(), nullptr);
  if (!decoded) return {};
  std::string lower = lowerCaseAscii(decoded);
  g_free(decoded);
  return lower;
}

std::string mailtoWithMessageFieldsOnly(std::string_view url) {
  // The fragment goes first, so a "?" behind "#" does not start a query.
  url = url.substr(0, url.find('#'));
  const std::size_t question = url.find('?');
  std::string kept(url.substr(0, question));
  if (question == std::string_view::npos) return kept;
  std::string_view query = url.substr(question + 1);
  // The first kept field follows "?" and later ones "&": "mailto:a?x=1&CC=b&body=c" becomes
  // "mailto:a?CC=b&body=c". Fields are copied as written, not decoded.
  char separator = '?';
  while (!query.empty()) {
    const std::size_t end = std::min(query.find('&'), query.size());
    const std::string_view field = query.substr(0, end);
    const std::string name = fieldName(field);
    for (const std::string_view allowed : kMessageFields) {
      if (name != allowed) continue;
      kept += separator;
      kept += field;
      separator = '&';
      break;
    }
    // The last field has no "&" behind it, so the step is held to what is left.
    query.remove_prefix(std::min(end + 1, query.size()));
  }
  return kept;
}

}  // namespace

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

std::optional<std::string> externalUrlToOpen(std::string_view url) {
  if (!opensOutsideTheApp(url)) return std::nullopt;
  if (uriSchemeOf(url) == "mailto") return mailtoWithMessageFieldsOnly(url);
  return std::string(url);
}

bool opensOutsideAsWebPage(std::string_view url) {
  if (!opensOutsideTheApp(url) || uriSchemeOf(url) == "mailto") return false;
  GUri* uri = g_uri_parse(std::string(url).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  const char* host = g_uri_get_host(uri);
  // The host belongs to uri and must be read before the unref.
  const bool present = host && *host;
  g_uri_unref(uri);
  return present;
}

}  // namespace tessarel

/*
 * Composes the address of a public record and fetches the record from it. getRecord refuses a
 * blank token, lets publicRecordUrl build the address, then sends the request and decodes the
 * reply. A blank token and an unparsable base URL both reach the caller as a failed future, not as
 * a throw.
 */
#include "app/services/api/public_records_api.h"

#include <glib.h>

#include <stdexcept>
#include <vector>

#include "platform/http/argument_error.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// The decoded, non-empty segments of an encoded path, so that each can be encoded again on its own.
std::vector<std::string> pathSegments(const std::string& encodedPath) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= encodedPath.size()) {
    std::size_t end = encodedPath.find('/', start);
    if (end == std::string::npos) end = encodedPath.size();
    if (end > start) {
      // Splitting comes before decoding, so an escaped slash stays inside its segment. The path
      // "/a%20b//c/" gives "a b" and "c".
      const std::string raw = encodedPath.substr(start, end - start);
      char* decoded = g_uri_unescape_string(raw.c_str(), nullptr);
      // g_uri_unescape_string answers null for a malformed escape; the segment is then kept as
      // written.
      segments.push_back(decoded ? decoded : raw);
      g_free(decoded);
    }
    start = end + 1;
  }
  return segments;
}

}  // namespace

std::string PublicRecordsApi::publicRecordUrl(const std::string& baseUrl, const std::string& trimmedToken) {
  GError* error = nullptr;
  GUri* base = g_uri_parse(baseUrl.c_str(), G_URI_FLAGS_ENCODED, &error);
  if (!base) {
    // The message belongs to the GError, so it is copied before the error is freed.
    const std::string reason = error->message;
    g_error_free(error);
    throw std::invalid_argument("The REST base URL is no URL: " + reason);
  }
  std::vector<std::string> segments = pathSegments(g_uri_get_path(base));
  segments.insert(segments.end(), {"go-api", "public", "records", trimmedToken});
  std::string path;
  // The base segments were decoded above, otherwise the percent sign of an existing escape would
  // be escaped again.
  for (const std::string& segment : segments) path += "/" + platform::encodePathSegment(segment);
  char* joined = g_uri_join(G_URI_FLAGS_ENCODED, g_uri_get_scheme(base), g_uri_get_userinfo(base), g_uri_get_host(base),
                            g_uri_get_port(base), path.c_str(), nullptr, nullptr);
  // The scheme, user information and host handed to g_uri_join are owned by base, hence the
  // release only after the join.
  g_uri_unref(base);
  std::string url = joined;
  g_free(joined);
  return url;
}

platform::Future<PublicRecord> PublicRecordsApi::getRecord(std::string token) {
  const std::string trimmedToken = std::string(trimText(token));
  if (trimmedToken.empty()) {
    return platform::Future<PublicRecord>::failed(
        std::make_exception_ptr(platform::ArgumentError(token, "token", "must not be empty")));
  }
  std::string url;
  try {
    url = publicRecordUrl(goApiUrl(""), trimmedToken);
  } catch (const std::invalid_argument&) {
    return platform::Future<PublicRecord>::failed(std::current_exception());
  }
  return recordReply<PublicRecord>(sendPublicGet(std::move(url)));
}

}  // namespace tessarel

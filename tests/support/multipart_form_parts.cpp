/*
 * Lets libsoup split a fake request's multipart body and copies each part it yields into a
 * FormPart. The copies are made before the libsoup objects are freed, so the result owns all its
 * text.
 */
#include "tests/support/multipart_form_parts.h"

#include <libsoup/soup.h>

namespace tessarel::test {

std::optional<std::vector<FormPart>> multipartFormParts(const FakeRequest& request) {
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_REQUEST);
  for (const auto& [name, value] : request.headers.fields()) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  GBytes* body = g_bytes_new(request.body.data(), request.body.size());
  SoupMultipart* multipart = soup_multipart_new_from_message(headers, body);
  // Whatever libsoup still needs of the body it holds by itself, so this reference can go before
  // the parts are read.
  g_bytes_unref(body);
  std::optional<std::vector<FormPart>> parts;
  if (multipart) {
    // Set before the loop, so a body that parses into no parts gives an empty vector, while
    // nullopt is left for one that does not parse.
    parts.emplace();
    for (int i = 0; i < soup_multipart_get_length(multipart); ++i) {
      SoupMessageHeaders* partHeaders = nullptr;
      GBytes* partBody = nullptr;
      if (!soup_multipart_get_part(multipart, i, &partHeaders, &partBody)) continue;
      FormPart part;
      char* disposition = nullptr;
      GHashTable* params = nullptr;
      if (soup_message_headers_get_content_disposition(partHeaders, &disposition, &params)) {
        // The table owns these strings, so they are copied before it is destroyed below.
        if (const char* name = static_cast<const char*>(g_hash_table_lookup(params, "name"))) part.name = name;
        if (const char* file = static_cast<const char*>(g_hash_table_lookup(params, "filename"))) part.fileName = file;
        g_free(disposition);
        g_hash_table_destroy(params);
      }
      if (const char* type = soup_message_headers_get_one(partHeaders, "Content-Type")) part.contentType = type;
      gsize size = 0;
      const auto* data = static_cast<const char*>(g_bytes_get_data(partBody, &size));
      // GLib may return null data for an empty part; the size is then 0 and the body stays empty.
      part.body.assign(data ? data : "", size);
      parts->push_back(std::move(part));
    }
    soup_multipart_free(multipart);
  }
  soup_message_headers_unref(headers);
  return parts;
}

}  // namespace tessarel::test

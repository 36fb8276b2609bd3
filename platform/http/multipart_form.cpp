/*
 * Builds a multipart/form-data body with libsoup's SoupMultipart and hands it back as plain
 * strings, together with the Content-Type whose boundary matches it.
 */
#include "platform/http/multipart_form.h"

#include <libsoup/soup.h>

namespace tessarel::platform {

MultipartFormBody encodeMultipartForm(const std::vector<MultipartFormField>& fields,
                                      const std::vector<MultipartFormFile>& files) {
  SoupMultipart* multipart = soup_multipart_new("multipart/form-data");
  for (const MultipartFormField& field : fields) {
    soup_multipart_append_form_string(multipart, field.name.c_str(), field.value.c_str());
  }
  for (const MultipartFormFile& file : files) {
    // The size goes along with the data, so file contents may hold zero bytes.
    GBytes* contents = g_bytes_new(file.contents.data(), file.contents.size());
    soup_multipart_append_form_file(multipart, file.fieldName.c_str(), file.fileName.c_str(), file.contentType.c_str(),
                                    contents);
    // The part holds its own reference to the bytes; this drops ours.
    g_bytes_unref(contents);
  }
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_REQUEST);
  GBytes* body = nullptr;
  soup_multipart_to_message(multipart, headers, &body);
  // Points into `headers`, so it is copied into the result before they are released.
  const char* contentType = soup_message_headers_get_one(headers, "Content-Type");
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
  MultipartFormBody encoded{std::string(data ? data : "", size), contentType ? contentType : ""};
  g_bytes_unref(body);
  soup_message_headers_unref(headers);
  soup_multipart_free(multipart);
  return encoded;
}

}  // namespace tessarel::platform

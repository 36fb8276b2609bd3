#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/http/http_transport.h"
#include "platform/json/json_reader.h"

namespace tessarel {

// One complete answer of the HTTP client. Immutable.
class HttpResponse {
 public:
  // Decodes the body text by the Content-Type (see decodeBodyText); throws FormatError when the bytes are not valid
  // in that charset.
  explicit HttpResponse(platform::HttpRawResponse raw);

  [[nodiscard]] int statusCode() const { return statusCode_; }
  // Lower-case names; repeated fields joined with ",".
  [[nodiscard]] const platform::HttpHeaderMap& headers() const { return headers_; }
  // The field under its lower-case name, if present.
  [[nodiscard]] std::optional<std::string> header(const std::string& lowerCaseName) const;
  // The body as UTF-8 text.
  [[nodiscard]] const std::string& body() const { return convertedBody_ ? *convertedBody_ : bodyBytes_; }
  // The raw body.
  [[nodiscard]] const std::string& bodyBytes() const { return bodyBytes_; }
  // None for an empty body, else the decoded value; a body that is no JSON throws FormatError.
  [[nodiscard]] std::optional<Json> json() const;

 private:
  int statusCode_;
  platform::HttpHeaderMap headers_;
  std::string bodyBytes_;
  // Only where the text differs from the bytes (Latin-1), so a reply is held once.
  std::optional<std::string> convertedBody_;
};

// The one decoder of reply bodies: the answer's body as a JSON object; an empty body is a JsonTypeError naming `what`
// (found "null"), as is any other JSON type; a body that is no JSON throws FormatError.
[[nodiscard]] Json replyObject(const HttpResponse& response, std::string_view what);
// The same for a JSON array.
[[nodiscard]] Json replyArray(const HttpResponse& response, std::string_view what);

// The body bytes as UTF-8 text: by the charset parameter of `contentType` when it names UTF-8, US-ASCII or Latin-1;
// else UTF-8 for "application/json" and Latin-1 for anything else. Throws FormatError for bytes that are not valid
// in the chosen charset.
[[nodiscard]] std::string decodeBodyText(const std::string& bytes, const std::optional<std::string>& contentType);

}  // namespace tessarel

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/http/http_transport.h"
#include "platform/json/json_reader.h"

namespace tessarel {

// One complete answer of the HTTP client. Immutable. The body is held once: where its text differs from its bytes
// (Latin-1 above ASCII), the text is made when it is first asked for, so a caller of the bytes never holds a copy.
class HttpResponse {
 public:
  // Checks the body bytes against the charset of the Content-Type (see bodyTextIsValid); throws FormatError when
  // they are not valid in it.
  explicit HttpResponse(platform::HttpRawResponse raw);

  [[nodiscard]] int statusCode() const { return statusCode_; }
  // Lower-case names; repeated fields joined with ",".
  [[nodiscard]] const platform::HttpHeaderMap& headers() const { return headers_; }
  // The field under its lower-case name, if present.
  [[nodiscard]] std::optional<std::string> header(const std::string& lowerCaseName) const;
  // The body as UTF-8 text, decoded by the Content-Type's charset rule.
  [[nodiscard]] const std::string& body() const;
  // The raw body.
  [[nodiscard]] const std::string& bodyBytes() const { return bodyBytes_; }
  // None for an empty body, else the decoded value; a body that is no JSON throws FormatError.
  [[nodiscard]] std::optional<Json> json() const;

 private:
  int statusCode_;
  platform::HttpHeaderMap headers_;
  std::string bodyBytes_;
  // The text is Latin-1 decoded from the bytes, and differs from them.
  bool latin1Text_ = false;
  mutable std::optional<std::string> convertedBody_;
};

// The one decoder of reply bodies: the answer's body as a JSON object; an empty body is a JsonTypeError naming `what`
// (found "null"), as is any other JSON type; a body that is no JSON throws FormatError.
[[nodiscard]] Json replyObject(const HttpResponse& response, std::string_view what);
// The same for a JSON array.
[[nodiscard]] Json replyArray(const HttpResponse& response, std::string_view what);

// Whether the body bytes are valid text in their charset: the charset parameter of `contentType` when it names
// UTF-8, US-ASCII or Latin-1; else UTF-8 for "application/json" and Latin-1 (where every byte is valid) for
// anything else. Copies nothing.
[[nodiscard]] bool bodyTextIsValid(const std::string& bytes, const std::optional<std::string>& contentType);

}  // namespace tessarel

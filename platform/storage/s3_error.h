#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessarel::platform {

// A failed storage request: the service's error code ("SignatureDoesNotMatch", "NoSuchKey", ...), the HTTP status
// (0 when no answer came) and the service's message. Only these are kept from an error body: the rest of it can echo
// the request, session token included.
class S3Error : public std::runtime_error {
 public:
  S3Error(std::string code, unsigned status, std::string message);

  [[nodiscard]] const std::string& code() const { return code_; }
  [[nodiscard]] unsigned status() const { return status_; }
  [[nodiscard]] const std::string& message() const { return message_; }

  // Throws the error of an answer with this status and body (an S3 <Error> document, or anything else):
  // S3NotFoundError for 404, else S3Error.
  [[noreturn]] static void throwFromResponse(unsigned status, std::string_view body);

 private:
  std::string code_;
  unsigned status_;
  std::string message_;
};

// The bucket or the object does not exist (HTTP 404).
class S3NotFoundError : public S3Error {
 public:
  using S3Error::S3Error;
};

// The text of the first element named `name` anywhere in `xml`; none when absent or when `xml` is not well formed.
[[nodiscard]] std::optional<std::string> xmlElementText(std::string_view xml, std::string_view name);
// The name of the document element of `xml`; none when it is not well formed.
[[nodiscard]] std::optional<std::string> xmlRootName(std::string_view xml);

}  // namespace tessarel::platform

#pragma once

#include <string>

#include "app/services/api/public_record.h"
#include "platform/async/future.h"

namespace tessarel {

// Voice records opened by their public token, for the public record page, signed in or not. Main loop only.
class PublicRecordsApi {
 public:
  // The token is trimmed; a blank one fails with ArgumentError ("token", "must not be empty") before anything is
  // sent. It travels as one path segment after the base URL's own path, whatever characters it holds, in a request
  // without a bearer token (sendPublicGet).
  [[nodiscard]] static platform::Future<PublicRecord> getRecord(std::string token);

  // The request URL: the base URL's scheme, user information, host and port, its non-empty path segments, then
  // "go-api", "public", "records" and `trimmedToken`, each segment encoded on its own; no query.
  [[nodiscard]] static std::string publicRecordUrl(const std::string& baseUrl, const std::string& trimmedToken);
};

}  // namespace tessarel

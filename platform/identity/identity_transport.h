#pragma once

#include <chrono>
#include <string>

#include "platform/async/future.h"
#include "platform/http/http_transport.h"
#include "platform/http/url_encoding.h"
#include "platform/json/json_reader.h"

namespace tessarel::platform {

// The identity client's side of the HTTP transport: POST only, each request limited to kRequestTimeLimit on the
// Clock. Redirects are never followed, so a token or password goes only to the URL it was meant for. Main loop
// only; a request in flight keeps what it needs alive.
class IdentityTransport {
 public:
  static constexpr std::chrono::seconds kRequestTimeLimit{30};

  IdentityTransport();

  // Any status is a reply; a failure to reach the peer, or no whole reply within the limit, throws
  // CognitoError("NetworkError").
  [[nodiscard]] Future<HttpRawResponse> post(std::string url, std::string contentType, std::string body,
                                             FormFields headers = {});

  // One call of the services' JSON API ("X-Amz-Target: <target>"). A 2xx reply gives its object; any other
  // throws CognitoError with the reply's "__type" name (the part after "#") and message.
  [[nodiscard]] Future<Json> callJson(std::string url, std::string target, Json request);

 private:
  HttpTransport transport_;
};

}  // namespace tessarel::platform

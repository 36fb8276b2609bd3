#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "platform/async/future.h"

typedef struct _SoupSession SoupSession;

namespace tessarel::platform {

struct IdentityReply {
  unsigned status = 0;
  std::string body;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// "a=1&b=2", each name and value form-encoded.
[[nodiscard]] std::string formEncode(const FormFields& fields);

// The HTTP side of the identity client: one SoupSession, POST only. Redirects are never followed, so a token or
// password goes only to the URL it was meant for. Main loop only; a request in flight keeps what it needs alive.
class IdentityTransport {
 public:
  IdentityTransport();
  ~IdentityTransport();
  IdentityTransport(const IdentityTransport&) = delete;
  IdentityTransport& operator=(const IdentityTransport&) = delete;

  // Any status is a reply; a failure to reach the peer throws CognitoError("NetworkError").
  [[nodiscard]] Future<IdentityReply> post(std::string url, std::string contentType, std::string body,
                                           FormFields headers = {});

  // One call of the services' JSON API ("X-Amz-Target: <target>"). A 2xx reply gives its object; any other
  // throws CognitoError with the reply's "__type" name (the part after "#") and message.
  [[nodiscard]] Future<nlohmann::json> callJson(std::string url, std::string target, nlohmann::json request);

 private:
  SoupSession* session_;
};

}  // namespace tessarel::platform

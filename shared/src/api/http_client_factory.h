#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

class HttpClientFactory {
 public:
  // A client that uses `tokenFunction` both as token getter and as refresher, starting with `initialToken`. Also
  // the sign-in code's short-lived bootstrap client.
  [[nodiscard]] static std::shared_ptr<HttpClientWrapper> createRefreshableClient(
      bool enableLogging, TokenFunction tokenFunction, std::optional<std::string> initialToken);
};

}  // namespace tessarel

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/services/api/api_key_view.h"
#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;

// The user's personal API keys. Holds only the HTTP client; never logs a key. Main loop only.
class ApiKeysApi {
 public:
  explicit ApiKeysApi(std::shared_ptr<HttpClientWrapper> client);

  // One bad entry fails the whole list.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<ApiKeyView>>> listApiKeys();
  // Sends {"name", "scopes", "expiresAt"}, the expiry as the same instant in UTC ("...T..:..:...mmmZ"). The answer
  // holds the complete key, the only time it is ever given.
  [[nodiscard]] platform::Future<ApiKeyCreateResponse> createApiKey(std::string name, std::vector<std::string> scopes,
                                                                    DateTime expiresAt);
  // No body; the reply is not read.
  [[nodiscard]] platform::Future<void> revokeApiKey(std::string keyId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/models/default_configs.h"

namespace tessarel {

class HttpClientWrapper;

// The backend's default pricing and tax settings by country.
class DefaultConfigsApi {
 public:
  DefaultConfigsApi() = delete;

  // GET "/go-api/default-configs/<country>" through `httpClient`, else the signed-in user's client; none when the
  // backend has no defaults for the country (404). Every other failure passes through; cancelling `cancellation`
  // aborts the request.
  [[nodiscard]] static platform::Future<std::optional<DefaultConfigs>> getByCountry(
      std::string country, std::shared_ptr<HttpClientWrapper> httpClient = nullptr,
      platform::CancellationToken cancellation = {});
  // The passed client, else the signed-in user's one from the global provider container (StateError without one).
  [[nodiscard]] static platform::Future<std::shared_ptr<HttpClientWrapper>> sharedHttpClient(
      std::shared_ptr<HttpClientWrapper> httpClient = nullptr);
};

}  // namespace tessarel

#pragma once

#include <memory>
#include <utility>

#include "platform/state/future_provider.h"
#include "shared/src/api/http_client_controller.h"

namespace cadix {

// A hub REST client over the shared HTTP client, for a provider's load: watching the client makes the provider
// build a new one whenever httpClientProvider makes a new client (a new user, a new backend).
template <class Api>
tessarel::platform::Future<std::shared_ptr<Api>> loadApiOverClient(tessarel::platform::Ref ref) {
  tessarel::platform::Future<std::shared_ptr<tessarel::HttpClientWrapper>> reading =
      ref.watchFuture(tessarel::httpClientProvider);
  std::shared_ptr<tessarel::HttpClientWrapper> client = co_await reading;
  co_return std::make_shared<Api>(std::move(client));
}

}  // namespace cadix

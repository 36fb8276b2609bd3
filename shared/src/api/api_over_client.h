#pragma once

#include <memory>
#include <utility>

#include "platform/state/future_provider.h"
#include "shared/src/api/http_client_controller.h"

namespace tessarel {

// A REST client over the signed-in user's HTTP client (httpClientProvider), waited for while it is being made;
// without a user it fails with AuthRequiredException. `Api` is the client by value, or a shared pointer to one;
// `args` follow the HTTP client in its constructor.

namespace api_over_client_detail {

template <class Api>
struct Made {
  template <class... Args>
  static Api over(std::shared_ptr<HttpClientWrapper> client, Args&&... args) {
    return Api(std::move(client), std::forward<Args>(args)...);
  }
};

template <class Api>
struct Made<std::shared_ptr<Api>> {
  template <class... Args>
  static std::shared_ptr<Api> over(std::shared_ptr<HttpClientWrapper> client, Args&&... args) {
    return std::make_shared<Api>(std::move(client), std::forward<Args>(args)...);
  }
};

template <class Api, class... Args>
platform::Future<Api> overClient(platform::Future<std::shared_ptr<HttpClientWrapper>> reading, Args... args) {
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  co_return Made<Api>::over(std::move(client), std::move(args)...);
}

}  // namespace api_over_client_detail

// The client read once, for an intent or a flow: `reader` is a provider reference or the container, read before
// this returns.
template <class Api, class Reader, class... Args>
[[nodiscard]] platform::Future<Api> readApiOverClient(Reader&& reader, Args... args) {
  return api_over_client_detail::overClient<Api>(reader.future(httpClientProvider), std::move(args)...);
}

// The client watched, for a provider's load: the provider builds a new one whenever httpClientProvider makes a new
// client (a new user, a new backend).
template <class Api, class... Args>
[[nodiscard]] platform::Future<Api> loadApiOverClient(platform::Ref& ref, Args... args) {
  return api_over_client_detail::overClient<Api>(ref.watchFuture(httpClientProvider), std::move(args)...);
}

}  // namespace tessarel

#pragma once

#include <memory>
#include <utility>

#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;

// The client that `loading` gives, then what `send` asks of it: the one way a controller's single request reads the
// signed-in client before it is sent. `send` takes the client and gives the request's future.
template <class Send>
auto sentThroughClient(platform::Future<std::shared_ptr<HttpClientWrapper>> loading, Send send)
    -> decltype(send(std::shared_ptr<HttpClientWrapper>())) {
  std::shared_ptr<HttpClientWrapper> client = co_await loading;
  auto sending = send(std::move(client));
  co_return co_await sending;
}

}  // namespace tessarel

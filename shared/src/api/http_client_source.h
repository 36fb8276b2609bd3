#pragma once

#include <functional>
#include <memory>

#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;

// Answers the signed-in user's client (httpClientProvider), read afresh for each flow; fails with
// AuthRequiredException while nobody is signed in.
using HttpClientSource = std::function<platform::Future<std::shared_ptr<HttpClientWrapper>>()>;

}  // namespace tessarel

#pragma once

#include <memory>

#include "platform/state/future_provider.h"

namespace cadix {

class CadixFinanceApi;

// The finance client over the shared HTTP client: rebuilt with a new client whenever httpClientProvider makes a new
// one. Consumers await its future (read once in an action, watched in a provider).
extern const tessarel::platform::FutureProvider<std::shared_ptr<CadixFinanceApi>> cadixFinanceApiProvider;

}  // namespace cadix

/*
 * The provider's callback only passes its ref on to loadApiOverClient and returns the future that
 * gives, so the lambda holds no client or other state.
 */
#include "hub/src/cadix_finance_api_provider.h"

#include "hub/src/cadix_finance_api.h"
#include "shared/src/api/api_over_client.h"

namespace cadix {

namespace platform = tessarel::platform;

const platform::FutureProvider<std::shared_ptr<CadixFinanceApi>> cadixFinanceApiProvider =
    platform::FutureProvider<std::shared_ptr<CadixFinanceApi>>("cadixFinanceApiProvider", [](platform::Ref& ref) {
      return tessarel::loadApiOverClient<std::shared_ptr<CadixFinanceApi>>(ref);
    });

}  // namespace cadix

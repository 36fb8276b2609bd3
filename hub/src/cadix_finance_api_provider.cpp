#include "hub/src/cadix_finance_api_provider.h"

#include "hub/src/cadix_api_over_client.h"
#include "hub/src/cadix_finance_api.h"

namespace cadix {

namespace platform = tessarel::platform;

const platform::FutureProvider<std::shared_ptr<CadixFinanceApi>> cadixFinanceApiProvider =
    platform::FutureProvider<std::shared_ptr<CadixFinanceApi>>(
        "cadixFinanceApiProvider", [](platform::Ref& ref) { return loadApiOverClient<CadixFinanceApi>(ref); });

}  // namespace cadix

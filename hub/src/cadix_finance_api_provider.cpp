#include "hub/src/cadix_finance_api_provider.h"

#include <utility>

#include "hub/src/cadix_finance_api.h"
#include "shared/src/api/http_client_controller.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

platform::Future<std::shared_ptr<CadixFinanceApi>> loadCadixFinanceApi(platform::Ref ref) {
  platform::Future<std::shared_ptr<tessarel::HttpClientWrapper>> reading =
      ref.watchFuture(tessarel::httpClientProvider);
  std::shared_ptr<tessarel::HttpClientWrapper> client = co_await reading;
  co_return std::make_shared<CadixFinanceApi>(std::move(client));
}

}  // namespace

const platform::FutureProvider<std::shared_ptr<CadixFinanceApi>> cadixFinanceApiProvider =
    platform::FutureProvider<std::shared_ptr<CadixFinanceApi>>(
        "cadixFinanceApiProvider", [](platform::Ref& ref) { return loadCadixFinanceApi(ref); });

}  // namespace cadix

#include "hub/providers/cadix_daily_logs_provider.h"

#include <memory>
#include <utility>

#include "hub/src/cadix_daily_log_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;

platform::Future<tessarel::Json> loadDailyLogs(platform::Ref ref, std::string projectId) {
  platform::Future<Client> clientLoad = ref.watchFuture(tessarel::httpClientProvider);
  Client client = co_await clientLoad;
  platform::Future<tessarel::Json> fetching = fetchDailyLogs(std::move(client), std::move(projectId));
  co_return co_await fetching;
}

}  // namespace

const platform::FutureProviderFamily<tessarel::Json, std::string> cadixDailyLogsProvider =
    platform::FutureProviderFamily<tessarel::Json, std::string>(
        "cadixDailyLogsProvider",
        [](platform::Ref& ref, const std::string& projectId) { return loadDailyLogs(ref, projectId); })
        .autoDispose(false);

}  // namespace cadix

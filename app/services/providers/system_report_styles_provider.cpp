/*
 * Loads report styles through the signed-in user's HTTP client, either as the full list for a
 * one-off caller or filtered for a provider. Both loaders await the client first and then the
 * listing, and let failures pass to whoever awaits them.
 */
#include "app/services/providers/system_report_styles_provider.h"

#include <utility>

#include "app/services/api/reports_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<ReportStyle>>> loadReportStyles(platform::ProviderContainer& container) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> clientLoad = container.future(httpClientControllerProvider);
  // The client stays in the coroutine's frame across the next await, while the ReportsApi
  // temporary is destroyed as soon as the call returns.
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::vector<std::shared_ptr<ReportStyle>>> listing = ReportsApi(client).listReportStyles();
  co_return co_await listing;
}

platform::Future<std::vector<std::shared_ptr<ReportStyle>>> loadSystemReportStyles(platform::Ref ref) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::vector<std::shared_ptr<ReportStyle>>> listing = ReportsApi(client).listReportStyles();
  std::vector<std::shared_ptr<ReportStyle>> styles = co_await listing;
  // The null test comes first so that the source is read from real records alone; a style with
  // source "System" is removed too.
  std::erase_if(styles, [](const std::shared_ptr<ReportStyle>& style) { return !style || style->source != "system"; });
  co_return styles;
}

const platform::FutureProvider<std::vector<std::shared_ptr<ReportStyle>>> systemReportStylesProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<ReportStyle>>>(
        "systemReportStylesProvider", [](platform::Ref& ref) { return loadSystemReportStyles(ref); })
        .autoDispose();

}  // namespace tessarel

/*
 * Fetches the saved templates, the render templates and the snippet library, and wraps each fetch
 * in an auto-disposed provider. A loader first watches what should make it run again, then awaits
 * the HTTP client and passes on what the API answers. None of the loaders catches anything, so a
 * failure of the client or the request ends in the provider's future.
 */
#include "app/services/providers/report_library_providers.h"

#include "app/services/api/report_snippets_api.h"
#include "app/services/api/report_templates_api.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"

namespace tessarel {

// Takes `ref` by value: the coroutine can outlast the provider callback, which only has a
// reference, so it needs a copy in its own frame.
platform::Future<std::vector<std::shared_ptr<ReportTemplate>>> loadReportTemplates(platform::Ref ref) {
  (void)ref.watch(reportTemplatesVersionProvider);
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  // This local share keeps the client alive until the listing has been awaited.
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::vector<std::shared_ptr<ReportTemplate>>> listing =
      ReportTemplatesApi(client).listReportTemplates();
  co_return co_await listing;
}

// Watches no version: raising reportTemplatesVersionProvider from 3 to 4 refetches the saved
// templates but not this list, which follows the HTTP client alone.
platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> loadRenderTemplates(platform::Ref ref) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> listing =
      ReportTemplatesApi(client).listRenderTemplates();
  co_return co_await listing;
}

platform::Future<ReportSnippetLibrary> loadReportSnippets(platform::Ref ref) {
  (void)ref.watch(reportSnippetsVersionProvider);
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<ReportSnippetLibrary> listing = ReportSnippetsApi(client).listReportSnippets();
  co_return co_await listing;
}

// Only the change counts, not the number: the loader discards the value it watches.
const platform::StateProvider<int> reportTemplatesVersionProvider =
    platform::StateProvider<int>("reportTemplatesVersionProvider", [](platform::Ref&) { return 0; });

const platform::StateProvider<int> reportSnippetsVersionProvider =
    platform::StateProvider<int>("reportSnippetsVersionProvider", [](platform::Ref&) { return 0; });

const platform::FutureProvider<std::vector<std::shared_ptr<ReportTemplate>>> reportTemplatesProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<ReportTemplate>>>(
        "reportTemplatesProvider", [](platform::Ref& ref) { return loadReportTemplates(ref); })
        .autoDispose();

const platform::FutureProvider<std::vector<std::shared_ptr<RenderTemplateInfo>>> renderTemplatesProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<RenderTemplateInfo>>>(
        "renderTemplatesProvider", [](platform::Ref& ref) { return loadRenderTemplates(ref); })
        .autoDispose();

const platform::FutureProvider<ReportSnippetLibrary> reportSnippetsProvider =
    platform::FutureProvider<ReportSnippetLibrary>("reportSnippetsProvider", [](platform::Ref& ref) {
      return loadReportSnippets(ref);
    }).autoDispose();

}  // namespace tessarel

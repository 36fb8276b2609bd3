/*
 * Builds the file-processing service on top of the asynchronously loaded HTTP client.
 */
#include "app/services/providers/file_process_service_provider.h"

#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"

namespace tessarel {

platform::Future<std::shared_ptr<FileProcessService>> loadFileProcessService(platform::Ref ref) {
  // Watching ties the service to the client: a replaced client reruns this load and gives a new
  // service, and a failed client load leaves the co_await by exception, before a service is made.
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  co_return std::make_shared<FileProcessService>(std::move(client));
}

const platform::FutureProvider<std::shared_ptr<FileProcessService>> fileProcessServiceProvider =
    platform::FutureProvider<std::shared_ptr<FileProcessService>>("fileProcessServiceProvider", [](platform::Ref& ref) {
      return loadFileProcessService(ref);
    }).autoDispose();

}  // namespace tessarel

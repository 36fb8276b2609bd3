#include "app/services/providers/custom_prompts_provider.h"

#include <exception>
#include <string>

#include "app/services/api/custom_prompts_api.h"
#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> loadCustomPrompts(platform::Ref ref) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  std::exception_ptr failure;
  logInfo("Fetching custom prompts");
  try {
    platform::Future<std::vector<std::shared_ptr<CustomPrompt>>> listing = CustomPromptsApi(client).listCustomPrompts();
    co_return co_await listing;
  } catch (const platform::CancelledError&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  if (ref.mounted()) logWarning("Failed to fetch custom prompts: " + describeException(failure).text);
  std::rethrow_exception(failure);
}

const platform::FutureProvider<std::vector<std::shared_ptr<CustomPrompt>>> customPromptsProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<CustomPrompt>>>(
        "customPromptsProvider", [](platform::Ref& ref) { return loadCustomPrompts(ref); })
        .autoDispose();

}  // namespace tessarel

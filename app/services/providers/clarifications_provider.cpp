/*
 * Loads the questions asked about one assessment and holds one list per assessment id. The
 * family's builder runs loadClarifications, which awaits the HTTP client, asks the API for the
 * list and passes a failure on as the provider's error. notifyClarificationsChanged invalidates a
 * single id, so the lists of other assessments stay as they are.
 */
#include "app/services/providers/clarifications_provider.h"

#include <exception>

#include "app/services/api/clarifications_api.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

platform::Future<std::vector<Clarification>> loadClarifications(platform::Ref ref, std::string assessmentId) {
  logInfo("clarificationsProvider: fetching for " + assessmentId);
  // The inner coroutine takes its inputs as parameters because those are copied into its frame;
  // lambda captures would die with the temporary closure at the end of this statement, while the
  // request still runs.
  platform::Future<std::vector<Clarification>> attempt =
      [](platform::Ref ref, std::string assessmentId) -> platform::Future<std::vector<Clarification>> {
    auto clientLoad = ref.watchFuture(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::vector<Clarification>> listing = ClarificationsApi(client).list(assessmentId);
    co_return co_await listing;
  }(std::move(ref), assessmentId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A cancelled load is not logged as an error, but it is still rethrown below.
  if (!platform::AsyncError{failure, {}}.isCancellation()) {
    logError("clarificationsProvider: error for " + assessmentId + ": " + describeException(failure).text);
  }
  std::rethrow_exception(failure);
}

void notifyClarificationsChanged(platform::ProviderContainer& container, const std::string& assessmentId) {
  container.invalidate(clarificationsProvider(assessmentId));
}

const platform::FutureProviderFamily<std::vector<Clarification>, std::string> clarificationsProvider =
    platform::FutureProviderFamily<std::vector<Clarification>, std::string>(
        "clarificationsProvider", [](platform::Ref& ref, const std::string& id) { return loadClarifications(ref, id); })
        .noRetry();

}  // namespace tessarel

#include "app/services/providers/assessment_todos_notifier.h"

#include "app/services/api/assessment_todos_api.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

platform::Future<AssessmentTodosPage> AssessmentTodosNotifier::build() { return fetchFirstPage(ref(), assessmentId_); }

platform::Future<AssessmentTodosPage> AssessmentTodosNotifier::fetchFirstPage(platform::Ref ref,
                                                                              std::string assessmentId) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<AssessmentTodosPage> listing = AssessmentTodosApi(client).list(assessmentId);
  co_return co_await listing;
}

platform::Future<void> AssessmentTodosNotifier::refresh() {
  platform::ProviderContainer& container = ref().container();
  // A first load still under way is as fresh as a reload would be.
  if (state().isLoading() && !state().hasValue())
    return awaitReload(container.future(assessmentTodosProvider(assessmentId_)));
  return awaitReload(container.refresh(assessmentTodosProvider(assessmentId_)));
}

platform::Future<void> AssessmentTodosNotifier::awaitReload(platform::Future<AssessmentTodosPage> loading) {
  (void)co_await loading;
}

platform::Future<void> refreshTodosAfterChangeEvent(platform::Ref ref, std::string assessmentId) {
  try {
    platform::Future<void> refreshing = ref.container().notifier(assessmentTodosProvider(assessmentId)).refresh();
    co_await refreshing;
  } catch (...) {
    if (!platform::AsyncError{std::current_exception(), {}}.isCancellation()) {
      logWarning("Failed to refresh assessment Todos after SSE: " + describeException(std::current_exception()).text);
    }
  }
}

}  // namespace tessarel

#include "app/services/report_controllers/report_snippets_controller.h"

#include <exception>
#include <utility>

#include "app/services/providers/report_library_providers.h"
#include "app/services/report_controllers/report_templates_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

ReportSnippetsController::ReportSnippetsController(platform::ProviderContainer& container) : container_(container) {}

platform::Future<ReportActionOutcome> ReportSnippetsController::setDefault(ReportSnippet snippet) {
  return run(this, Change::makeDefault, std::move(snippet), {}, scope_.token());
}

platform::Future<ReportActionOutcome> ReportSnippetsController::deleteSnippet(ReportSnippet snippet) {
  return run(this, Change::remove, std::move(snippet), {}, scope_.token());
}

platform::Future<ReportActionOutcome> ReportSnippetsController::createSnippet(ReportSnippetInput input) {
  return run(this, Change::create, {}, std::move(input), scope_.token());
}

platform::Future<ReportActionOutcome> ReportSnippetsController::run(ReportSnippetsController* self, Change change,
                                                                    ReportSnippet snippet, ReportSnippetInput input,
                                                                    platform::CancellationToken token) {
  platform::Future<void> attempt = [](ReportSnippetsController* self, Change change, ReportSnippet snippet,
                                      ReportSnippetInput input,
                                      platform::CancellationToken token) -> platform::Future<void> {
    auto clientLoad = self->container_.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    token.throwIfCancelled();
    ReportSnippetsApi api(client);
    if (change == Change::makeDefault) {
      platform::Future<ReportSnippet> updating = api.updateReportSnippet(snippet.id);
      (void)co_await updating;
    } else if (change == Change::remove) {
      platform::Future<void> deleting = api.deleteReportSnippet(snippet.id);
      co_await deleting;
    } else {
      platform::Future<ReportSnippet> creating = api.createReportSnippet(std::move(input));
      (void)co_await creating;
    }
    token.throwIfCancelled();
  }(self, change, snippet, std::move(input), token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  rethrowIfCancelled(token, failure);
  if (failure) {
    const std::string text = describeException(failure).text;
    switch (change) {
      case Change::makeDefault:
        logError("Set default report snippet failed: " + text);
        co_return ReportActionOutcome{false, "Could not set the default: " + text};
      case Change::remove:
        logError("Delete report snippet failed: " + text);
        co_return ReportActionOutcome{false, "Could not delete: " + text};
      case Change::create:
        logError("Save report snippet failed: " + text);
        co_return ReportActionOutcome{false, "Could not save: " + text};
    }
  }
  if (change == Change::create) co_return ReportActionOutcome{true, ""};
  self->container_.notifier(reportSnippetsVersionProvider).update([](int& count) { ++count; });
  co_return ReportActionOutcome{
      true, change == Change::makeDefault ? snippet.displayLabel() + " is now the default" : "Version deleted"};
}

}  // namespace tessarel

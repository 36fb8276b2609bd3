/*
 * Runs the changes to report snippets (make default, delete, create) and turns each result into an
 * outcome plus, where there is text, a notice. The public methods take a busy mark and go through
 * start into the run coroutine, which sends the request, releases the mark and reports. Changes to
 * different snippets may overlap, while a repeated one is dropped as long as its mark is set.
 */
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

const platform::NotifierProvider<ReportSnippetsController> reportSnippetsControllerProvider =
    platform::NotifierProvider<ReportSnippetsController>("reportSnippetsControllerProvider").autoDispose();

platform::Future<ReportActionOutcome> ReportSnippetsController::setDefault(ReportSnippet snippet) {
  // insert().second is false when the id is already present: a second call for snippet "a" during
  // its first gets a default outcome at once and sends nothing. Deleting uses the same set, so the
  // two changes also exclude each other for one snippet.
  if (!busySnippets_.insert(snippet.id).second) return platform::Future<ReportActionOutcome>::ready({});
  return start(Change::makeDefault, std::move(snippet), {});
}

platform::Future<ReportActionOutcome> ReportSnippetsController::deleteSnippet(ReportSnippet snippet) {
  if (!busySnippets_.insert(snippet.id).second) return platform::Future<ReportActionOutcome>::ready({});
  return start(Change::remove, std::move(snippet), {});
}

platform::Future<ReportActionOutcome> ReportSnippetsController::createSnippet(ReportSnippetInput input) {
  // exchange sets the flag and yields its old value, so the first call sees false and goes on, and
  // a call during that creation sees true and stops. A new snippet has no id yet, hence a single
  // flag instead of the set.
  if (std::exchange(creating_, true)) return platform::Future<ReportActionOutcome>::ready({});
  return start(Change::create, {}, std::move(input));
}

platform::Future<ReportActionOutcome> ReportSnippetsController::start(Change change, ReportSnippet snippet,
                                                                      ReportSnippetInput input) {
  // The mark is already set here, so listeners see the busy state before the request begins.
  changed();
  auto work = run(this, change, std::move(snippet), std::move(input), scope().token());
  hold(work);
  return work;
}

platform::Future<ReportActionOutcome> ReportSnippetsController::run(ReportSnippetsController* self, Change change,
                                                                    ReportSnippet snippet, ReportSnippetInput input,
                                                                    platform::CancellationToken token) {
  // The lambda captures nothing and takes everything as parameters, because its closure is a
  // temporary that is gone once this statement ends, while the coroutine frame keeps its own
  // parameters. snippet is copied, not moved, as its id and label are needed afterwards.
  platform::Future<void> attempt = [](ReportSnippetsController* self, Change change, ReportSnippet snippet,
                                      ReportSnippetInput input,
                                      platform::CancellationToken token) -> platform::Future<void> {
    auto clientLoad = self->container().future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    // The wait for the client may outlast the controller's scope; checking here keeps a cancelled
    // change from sending its request.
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
  // Cancellation leaves at this point, before self is used again; other failures go on below as a
  // value, so success and failure share the release of the mark.
  rethrowIfCancelled(token, failure);
  if (change == Change::create) {
    self->creating_ = false;
  } else {
    self->busySnippets_.erase(snippet.id);
  }
  self->changed();
  ReportActionOutcome outcome;
  if (failure) {
    const std::string text = describeException(failure).text;
    switch (change) {
      case Change::makeDefault:
        logError("Set default report snippet failed: " + text);
        outcome = {false, "Could not set the default: " + text};
        break;
      case Change::remove:
        logError("Delete report snippet failed: " + text);
        outcome = {false, "Could not delete: " + text};
        break;
      case Change::create:
        logError("Save report snippet failed: " + text);
        outcome = {false, "Could not save: " + text};
        break;
    }
  } else {
    // Only a successful change raises the counter, so whatever watches it is not notified after a
    // failure.
    self->container().notifier(reportSnippetsVersionProvider).update([](int& count) { ++count; });
    if (change == Change::makeDefault) outcome = {true, snippet.displayLabel() + " is now the default"};
    if (change == Change::remove) outcome = {true, "Version deleted"};
    // A creation succeeds with an empty toast, so no notice is posted and the caller has only the
    // outcome to go by.
    if (change == Change::create) outcome = {true, ""};
  }
  if (!outcome.toast.empty()) {
    self->notices_.post(outcome.succeeded ? UserNotificationSeverity::success : UserNotificationSeverity::error,
                        outcome.toast);
    // The earlier changed() came before the notice existed; this one lets listeners find it.
    self->changed();
  }
  co_return outcome;
}

}  // namespace tessarel

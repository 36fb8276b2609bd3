/*
 * Runs the writes of the template library and the load of the render layouts. A write first marks
 * itself as running, then fetches the HTTP client and sends its request in an inner coroutine, and
 * at the end clears the mark and leaves a notice. A successful write also raises the shared
 * version counter, which tells the providers that depend on it to fetch again. The cancellation
 * helper defined first must run after the awaits and before the controller is touched.
 */
#include "app/services/report_controllers/report_templates_controller.h"

#include <exception>
#include <utility>

#include "app/services/api/report_templates_api.h"
#include "app/services/providers/report_library_providers.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/report_template.h"

namespace tessarel {

void rethrowIfCancelled(const platform::CancellationToken& token, const std::exception_ptr& failure) {
  // The order covers both ways to end: a failure that is itself a cancellation is passed on as it
  // is, and a cancelled token turns any other result, an ordinary error included, into a
  // cancellation. An ordinary failure with a live token returns normally, for the caller to
  // report.
  if (failure && platform::isCancellation(failure)) std::rethrow_exception(failure);
  token.throwIfCancelled();
}

const platform::NotifierProvider<ReportTemplatesController> reportTemplatesControllerProvider =
    platform::NotifierProvider<ReportTemplatesController>("reportTemplatesControllerProvider").autoDispose();

void ReportTemplatesController::postNotice(UserNotificationSeverity severity, std::string text) {
  notices_.post(severity, std::move(text));
  changed();
}

platform::Future<ReportActionOutcome> ReportTemplatesController::deleteTemplate(ReportTemplate value) {
  // The insert both tests and marks: when the id is already in the set, the second call gets an
  // empty outcome at once and sends no request. Deletes of different templates may overlap.
  if (!deleting_.insert(value.id).second) return platform::Future<ReportActionOutcome>::ready({});
  changed();
  auto work = runDelete(this, std::move(value), scope().token());
  // The work is held so that the controller stays alive until it ends, even if the view that
  // started it is gone.
  hold(work);
  return work;
}

platform::Future<ReportActionOutcome> ReportTemplatesController::runDelete(ReportTemplatesController* self,
                                                                           ReportTemplate value,
                                                                           platform::CancellationToken token) {
  platform::Future<void> attempt = [](ReportTemplatesController* self, ReportTemplate value,
                                      platform::CancellationToken token) -> platform::Future<void> {
    auto clientLoad = self->container().future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    // Loading the client may take a while, so the token is checked again before the request. A
    // delete cancelled by then is never sent.
    token.throwIfCancelled();
    platform::Future<void> deleting = ReportTemplatesApi(client).deleteReportTemplate(value.id);
    co_await deleting;
    token.throwIfCancelled();
  }(self, value, token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // This has to come before the members are used below, because after a cancellation the
  // controller may no longer exist.
  rethrowIfCancelled(token, failure);
  // The mark is cleared before the outcome is looked at, so a failed delete can be tried again
  // from the same row.
  self->deleting_.erase(value.id);
  self->changed();
  if (failure) {
    const std::string text = describeException(failure).text;
    logError("Delete template failed: " + text);
    self->postNotice(UserNotificationSeverity::error, "Could not delete template: " + text);
    co_return ReportActionOutcome{false, "Could not delete template: " + text};
  }
  // The counter moves on success only. Its value has no meaning of its own; what matters is that
  // it changes.
  self->container().notifier(reportTemplatesVersionProvider).update([](int& count) { ++count; });
  self->postNotice(UserNotificationSeverity::success, "Template deleted");
  co_return ReportActionOutcome{true, "Template deleted"};
}

platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> ReportTemplatesController::loadRenderTemplates() {
  return runLoadRenderTemplates(this, scope().token());
}

platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> ReportTemplatesController::runLoadRenderTemplates(
    ReportTemplatesController* self, platform::CancellationToken token) {
  auto loading = self->container().future(renderTemplatesProvider);
  if (const std::exception_ptr failure = co_await platform::failureOf(loading, platform::Cancellation::returned)) {
    // A cancelled load is rethrown without a log line. Other failures are logged here and still
    // reach the caller, which has to handle them, as no notice is posted.
    if (!token.isCancelled() && !platform::isCancellation(failure)) {
      logError("Load render templates failed: " + describeException(failure).text);
    }
    std::rethrow_exception(failure);
  }
  token.throwIfCancelled();
  co_return loading.get();
}

platform::Future<std::optional<ReportTemplate>> ReportTemplatesController::saveTemplate(
    std::optional<std::string> templateId, ReportTemplateInput input) {
  // The exchange reads the old flag and sets it in one step: the first call gets false and goes
  // on, a second one gets true and answers none. One flag covers the whole controller, so saves of
  // different templates do not overlap either.
  if (std::exchange(saving_, true)) return platform::Future<std::optional<ReportTemplate>>::ready(std::nullopt);
  changed();
  auto work = runSave(this, std::move(templateId), std::move(input), scope().token());
  hold(work);
  return work;
}

platform::Future<std::optional<ReportTemplate>> ReportTemplatesController::runSave(
    ReportTemplatesController* self, std::optional<std::string> templateId, ReportTemplateInput input,
    platform::CancellationToken token) {
  // This is noted before the id is moved into the inner coroutine, because the success notice
  // needs it at the end.
  const bool created = !templateId;
  platform::Future<ReportTemplate> attempt = [](ReportTemplatesController* self, std::optional<std::string> templateId,
                                                ReportTemplateInput input,
                                                platform::CancellationToken token) -> platform::Future<ReportTemplate> {
    auto clientLoad = self->container().future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    token.throwIfCancelled();
    ReportTemplatesApi api(client);
    // Having an id decides the request: with one the stored template is updated, without one a new
    // template is created. The input is moved in just one of the two branches.
    platform::Future<ReportTemplate> saving = templateId ? api.updateReportTemplate(*templateId, std::move(input))
                                                         : api.createReportTemplate(std::move(input));
    co_return co_await saving;
  }(self, std::move(templateId), std::move(input), token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  rethrowIfCancelled(token, failure);
  self->saving_ = false;
  self->changed();
  if (failure) {
    logError("Save template failed: " + describeException(failure).text);
    self->postNotice(UserNotificationSeverity::error, "Could not save template: " + describeException(failure).text);
    co_return std::nullopt;
  }
  self->container().notifier(reportTemplatesVersionProvider).update([](int& count) { ++count; });
  self->postNotice(UserNotificationSeverity::success, created ? "Template created" : "Template updated");
  // The failure was ruled out above, so the finished future holds the record the backend returned.
  co_return attempt.get();
}

}  // namespace tessarel

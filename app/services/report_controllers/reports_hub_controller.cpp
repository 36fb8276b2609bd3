/*
 * Keeps the state of the reports hub and runs its actions: loading the lists, creating a report,
 * and archiving or deleting one from its card. An action marks itself in the state before it
 * starts and tells the listeners, so the view can show it as running and a repeated request is
 * turned away. Creation clears its own mark, while archive and delete share one wrapper that
 * releases the card and posts the notice. After an await, cancellation is handled before the
 * controller is touched, since it may be gone by then.
 */
#include "app/services/report_controllers/reports_hub_controller.h"

#include <exception>
#include <utility>

#include "app/core/route_paths.h"
#include "app/services/api/reports_api.h"
#include "app/services/providers/report_controller.h"
#include "app/services/providers/team_reports_notifier.h"
#include "app/services/report_agent/default_brand_logo_id.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/report.h"

namespace tessarel {
namespace {

constexpr std::string_view kExceptionPrefix = "Exception: ";

}  // namespace

std::string reportsHubErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& apiError) {
    // An API error already carries a message fit for the user, so it is returned as it stands.
    // Everything else goes on to the general description below.
    return apiError.message();
  } catch (...) {
  }
  std::string text = describeException(error).text;
  // The first occurrence of the prefix is cut out, so "Exception: no connection" becomes "no
  // connection". A text without it is returned unchanged.
  if (const std::size_t at = text.find(kExceptionPrefix); at != std::string::npos) {
    text.erase(at, kExceptionPrefix.size());
  }
  return text;
}

const platform::NotifierProvider<ReportsHubController> reportsHubControllerProvider =
    platform::NotifierProvider<ReportsHubController>("reportsHubControllerProvider").autoDispose();

void ReportsHubController::postNotice(UserNotificationSeverity severity, std::string text) {
  // The notice is stored before the listeners are told, so the view finds it when it reacts.
  notices_.post(severity, std::move(text));
  changed();
}

void ReportsHubController::setSearchText(std::string text) {
  state_.searchText = std::move(text);
  changed();
}

void ReportsHubController::setStatusFilter(ReportStatusFilter filter) {
  state_.statusFilter = filter;
  changed();
}

platform::Future<void> ReportsHubController::loadReports(bool force) {
  // The flag is set when the load starts, not when it ends. A second plain call therefore returns
  // at once even while the first still runs, and after a failed load only a forced call asks
  // again.
  if (!force && state_.loadedOnce) return platform::Future<void>::ready();
  state_.loadedOnce = true;
  return runLoad(&container(), force, scope().token());
}

// It takes the container and not the controller, so nothing in it depends on the controller's
// members after an await.
platform::Future<void> ReportsHubController::runLoad(platform::ProviderContainer* container, bool force,
                                                     platform::CancellationToken token) {
  platform::Future<void> own = container->notifier(reportControllerProvider).loadReports();
  if (force) {
    // The refresh of the team list is requested before the first await, so the two loads can run
    // side by side and a forced load need not take the sum of both times. A plain load leaves the
    // team list alone.
    platform::Future<void> team = container->notifier(teamReportsProvider).refresh();
    co_await own;
    token.throwIfCancelled();
    co_await team;
  } else {
    co_await own;
  }
  token.throwIfCancelled();
}

platform::Future<void> ReportsHubController::reloadAfterChange(ReportsScope scope) {
  // A change made in the team list refreshes that list only. From the other scope the forced load
  // renews both lists.
  if (scope == ReportsScope::team) return container().notifier(teamReportsProvider).refresh();
  return loadReports(true);
}

platform::Future<ReportCreationOutcome> ReportsHubController::createReport(ReportCreationChoice choice,
                                                                           platform::Navigator hub) {
  // One creation at a time: a second request gets an empty outcome, with neither a report nor a
  // toast, and does not navigate.
  if (state_.creating) return platform::Future<ReportCreationOutcome>::ready({});
  state_.creating = true;
  changed();
  auto work = runCreate(this, std::move(choice), std::move(hub), scope().token());
  hold(work);
  return work;
}

platform::Future<ReportCreationOutcome> ReportsHubController::runCreate(ReportsHubController* self,
                                                                        ReportCreationChoice choice,
                                                                        platform::Navigator hub,
                                                                        platform::CancellationToken token) {
  platform::Future<ReportCreationOutcome> creatingOutcome =
      [](platform::ProviderContainer* container, ReportCreationChoice choice,
         platform::CancellationToken token) -> platform::Future<ReportCreationOutcome> {
    // The logo is resolved first because its id is part of the fields the new report is created
    // with. It may be none, and the creation goes on without it.
    platform::Future<std::optional<std::string>> resolving = resolveDefaultBrandLogoId(*container);
    std::optional<std::string> logoId = co_await resolving;
    token.throwIfCancelled();
    platform::Future<std::shared_ptr<Report>> creating =
        container->notifier(reportControllerProvider)
            .createReport(choice.assessment, newReportFieldsFor(choice, std::move(logoId)));
    ReportCreationOutcome created;
    created.report = co_await creating;
    token.throwIfCancelled();
    // There are two ways to fail. A null report without an exception gives this plain toast, while
    // an exception is caught below and adds its error text.
    if (!created.report) created.errorToast = "Could not create report";
    co_return created;
  }(&self->container(), std::move(choice), token);
  ReportCreationOutcome outcome;
  if (const std::exception_ptr failure =
          co_await platform::failureOf(creatingOutcome, platform::Cancellation::returned)) {
    // Cancellation leaves here, before the flag and the notices are touched, and is neither logged
    // nor shown.
    if (token.isCancelled() || platform::isCancellation(failure)) std::rethrow_exception(failure);
    logError(kReportCreateFailedLog + describeException(failure).text);
    outcome = {nullptr, "Could not create report: " + reportsHubErrorText(failure)};
  } else {
    outcome = creatingOutcome.get();
  }
  // The flag is cleared on success and failure alike, and before the navigation or the toast, so
  // the hub can offer creation again.
  self->state_.creating = false;
  self->changed();
  if (outcome.report) {
    // The report travels along with the route, next to its id in the path. Success posts no
    // notice, since opening the report is the answer.
    hub.go(reportLocation(outcome.report->id.value_or("")), outcome.report);
  } else if (outcome.errorToast) {
    self->postNotice(UserNotificationSeverity::error, *outcome.errorToast);
  }
  co_return outcome;
}

platform::Future<ReportActionOutcome> ReportsHubController::runCardAction(
    const std::shared_ptr<Report>& report, platform::Future<ReportActionOutcome> action) {
  // The action is already made when it arrives here. The wrapper adds the ending it shares with
  // the other card action, and it is the wrapper that is held, so the controller lives until the
  // card is released and the notice posted.
  auto work = endCardAction(this, report->id.value_or(""), std::move(action), scope().token());
  hold(work);
  return work;
}

platform::Future<ReportActionOutcome> ReportsHubController::endCardAction(ReportsHubController* self,
                                                                          std::string reportId,
                                                                          platform::Future<ReportActionOutcome> action,
                                                                          platform::CancellationToken token) {
  const std::exception_ptr failure = co_await platform::failureOf(action, platform::Cancellation::returned);
  // The token is checked before the failure is looked at: once it is cancelled, neither the state
  // nor the notices may be touched.
  if (token.isCancelled()) throw platform::CancelledError();
  // The card is released before a failure is rethrown. Otherwise a report whose action threw would
  // stay busy and could be neither archived nor deleted again.
  self->state_.busyReports.erase(reportId);
  self->changed();
  if (failure) std::rethrow_exception(failure);
  const ReportActionOutcome outcome = action.get();
  // The outcome chooses the severity, and its toast becomes the notice as it is. An action that
  // ended by throwing posts none.
  self->postNotice(outcome.succeeded ? UserNotificationSeverity::success : UserNotificationSeverity::error,
                   outcome.toast);
  co_return outcome;
}

platform::Future<ReportActionOutcome> ReportsHubController::archiveReport(std::shared_ptr<Report> report,
                                                                          ReportsScope listScope) {
  // Archive and delete share the set of busy reports, so a card runs one of them at a time. A null
  // report or one already busy gets an empty outcome without a request.
  if (!report || !state_.busyReports.insert(report->id.value_or("")).second) {
    return platform::Future<ReportActionOutcome>::ready({});
  }
  changed();
  return runCardAction(report, runArchive(this, report, listScope, scope().token()));
}

platform::Future<ReportActionOutcome> ReportsHubController::runArchive(ReportsHubController* self,
                                                                       std::shared_ptr<Report> report,
                                                                       ReportsScope scope,
                                                                       platform::CancellationToken token) {
  const std::string id = report->id.value_or("");
  // The steps run in an inner coroutine so that an error in any of them arrives as one failure
  // below and becomes one toast.
  platform::Future<void> attempt = [](ReportsHubController* self, ReportsScope scope, platform::CancellationToken token,
                                      std::string id) -> platform::Future<void> {
    auto clientLoad = self->container().future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    token.throwIfCancelled();
    Json archived = Json::object();
    // Only the status is sent; the other fields of the report are not part of the request.
    archived["status"] = "ARCHIVED";
    platform::Future<Report> updating = ReportsApi(client).updateReport(id, std::move(archived));
    const Report updated = co_await updating;
    token.throwIfCancelled();
    // The record the backend returned is applied first, and the lists are reloaded after it. The
    // action counts as done when the reload has ended, so the card stays busy until then.
    self->container().notifier(reportControllerProvider).applyReportUpdate(std::make_shared<Report>(updated));
    platform::Future<void> reloading = self->reloadAfterChange(scope);
    co_await reloading;
    token.throwIfCancelled();
  }(self, std::move(scope), token, id);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return ReportActionOutcome{true, "Report archived"};
  // A cancellation is passed on to the shared ending and does not become a "Failed to archive"
  // outcome.
  if (token.isCancelled() || platform::isCancellation(failure)) std::rethrow_exception(failure);
  logError(kReportArchiveFailedLog + id + ": " + describeException(failure).text);
  co_return ReportActionOutcome{false, "Failed to archive: " + reportsHubErrorText(failure)};
}

platform::Future<ReportActionOutcome> ReportsHubController::deleteReport(std::shared_ptr<Report> report,
                                                                         ReportsScope listScope) {
  if (!report || !state_.busyReports.insert(report->id.value_or("")).second) {
    return platform::Future<ReportActionOutcome>::ready({});
  }
  changed();
  // The mark set above is not cleared here or in the delete itself, but in the shared ending.
  return runCardAction(report, runDelete(this, report, listScope, scope().token()));
}

platform::Future<ReportActionOutcome> ReportsHubController::runDelete(ReportsHubController* self,
                                                                      std::shared_ptr<Report> report,
                                                                      ReportsScope scope,
                                                                      platform::CancellationToken token) {
  platform::Future<bool> deleting = self->container().notifier(reportControllerProvider).deleteReport(report);
  const bool deleted = co_await deleting;
  token.throwIfCancelled();
  // The report controller answers a failed delete with false and keeps the reason in its state.
  // The reason is read straight after, with no await between: an error "no access" gives "Failed
  // to delete report: no access", and without one the text ends after "report".
  if (!deleted) {
    const std::optional<std::string>& error = self->container().read(reportControllerProvider).error;
    co_return ReportActionOutcome{false, "Failed to delete report" + (error ? ": " + *error : std::string())};
  }
  // The lists are reloaded only after a delete that succeeded. An error thrown by the reload is
  // not caught here; the shared ending releases the card and rethrows it.
  platform::Future<void> reloading = self->reloadAfterChange(scope);
  co_await reloading;
  token.throwIfCancelled();
  co_return ReportActionOutcome{true, "Report deleted"};
}

}  // namespace tessarel

/*
 * Keeps a user's reports as one published state and runs the loads, creates, updates and deletes
 * behind it. Methods that talk to the server start a coroutine that holds the controller by shared
 * pointer, fetches the HTTP client, makes its API call and then publishes the outcome, mostly
 * through publishList or publishError. Creating a report for an assessment, or deleting one that
 * belongs to an assessment, reloads that assessment's reports afterwards. The load, create and
 * delete coroutines check mounted() after a wait before they publish, since the controller may be
 * gone by then.
 */
#include "app/services/providers/report_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/api/reports_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

// A cancellation passes on unchanged; anything else becomes the message of its ApiError.
std::string failureMessage(const std::exception_ptr& failure) {
  return ApiErrorHandler::handleException(failure)->message();
}

// An exception_ptr cannot be inspected directly, so the type is found by throwing it again; types
// derived from ApiError count too.
bool isApiError(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// The server no longer has it: what the caller wanted.
bool meansReportAlreadyGone(const std::exception_ptr& failure) {
  // Checked first so that failures which handleException would merely turn into an ApiError cannot
  // match by their text.
  if (!isApiError(failure)) return false;
  const std::shared_ptr<const ApiError> error = ApiErrorHandler::handleException(failure);
  // Either sign is enough. The message is lowered first, so "Report Not Found: 12" matches, while
  // the code must be exactly "HTTP_404".
  return error->code() == "HTTP_404" || lowerCaseAscii(error->message()).find("report not found") != std::string::npos;
}

// Unset both when the report has no assessment and when that assessment has no id.
std::optional<std::string> assessmentIdOf(const Report& report) {
  if (!report.assessment) return std::nullopt;
  return report.assessment->id;
}

void addText(Json& body, const char* key, const std::optional<std::string>& text) {
  if (text && !text->empty()) body[key] = *text;
}

}  // namespace

std::vector<std::shared_ptr<Report>> reportsOfRoles(const std::vector<std::shared_ptr<UserRole>>& roles) {
  std::vector<std::shared_ptr<Report>> reports;
  for (const std::shared_ptr<UserRole>& role : roles) {
    if (role && role->report) reports.push_back(role->report);
  }
  return reports;
}

std::string toString(ReportsViewMode mode) {
  return mode == ReportsViewMode::list ? "ReportsViewMode.list" : "ReportsViewMode.grid";
}

std::string toString(ReportsScope scope) {
  return scope == ReportsScope::mine ? "ReportsScope.mine" : "ReportsScope.team";
}

// A report without updatedAt counts as local midnight of 1 January 1970, so the dates 2023, none
// and 2024 come out as 2024, 2023, none. Reports with equal times may end up in either order, as
// std::sort is not stable. No pointer in the list may be null.
void sortReportsNewestUpdatedFirst(std::vector<std::shared_ptr<Report>>& reports) {
  const std::int64_t epoch = DateTime::local(1970, 1, 1).microsecondsSinceEpoch();
  const auto updated = [epoch](const std::shared_ptr<Report>& report) {
    return report->updatedAt ? report->updatedAt->microsecondsSinceEpoch() : epoch;
  };
  std::sort(reports.begin(), reports.end(),
            [&updated](const std::shared_ptr<Report>& left, const std::shared_ptr<Report>& right) {
              return updated(left) > updated(right);
            });
}

// Unset and empty texts are left out, while status and hideItems are sent whenever they are set,
// so hideItems false still appears as false. With nothing set the body is contentFormat alone.
Json newReportBody(const NewReportFields& fields) {
  Json body = Json::object();
  addText(body, "name", fields.name);
  body["contentFormat"] = "HTML";
  if (fields.initialStatus) body["status"] = *fields.initialStatus;
  if (fields.hideItems) body["hideItems"] = *fields.hideItems;
  addText(body, "reportStyle", fields.reportStyle);
  addText(body, "renderTemplate", fields.renderTemplate);
  addText(body, "templateId", fields.templateId);
  addText(body, "brandLogoId", fields.brandLogoId);
  return body;
}

std::vector<std::shared_ptr<Report>> reportsOfAssessment(const ReportState& state, const std::string& assessmentId) {
  std::vector<std::shared_ptr<Report>> reports;
  for (const std::shared_ptr<Report>& report : state.reports) {
    // An unset id equals no string, so a report without an assessment is not listed even for the
    // id "".
    if (assessmentIdOf(*report) == assessmentId) reports.push_back(report);
  }
  return reports;
}

// Each call raises the generation before starting, which outdates the earlier runLoad calls that
// are still waiting.
platform::Future<void> ReportController::loadReports() { return runLoad(shared_from_this(), ++loadGeneration_); }

platform::Future<void> ReportController::loadReportsForAssessment(const Assessment& assessment) {
  return runLoadForAssessment(shared_from_this(), assessment.id.value_or(""));
}

platform::Future<std::shared_ptr<Report>> ReportController::createReport(std::shared_ptr<Assessment> assessment,
                                                                         NewReportFields fields) {
  return runCreate(shared_from_this(), std::move(assessment), std::move(fields));
}

platform::Future<bool> ReportController::deleteReport(std::shared_ptr<Report> report) {
  return runDelete(shared_from_this(), std::move(report));
}

void ReportController::reloadAfterOutsideChange(const Assessment& assessment) {
  // Nobody awaits this reload, which is spawned in the controller's scope, so the coroutine has to
  // deal with its own failures.
  platform::spawn(scope_, runReloadAfterOutsideChange(shared_from_this(), assessment.id.value_or("")));
}

platform::Future<void> ReportController::runReloadAfterOutsideChange(Self self, std::string assessmentId) {
  // The lambda captures nothing and takes its data as parameters: those are copied into the
  // coroutine frame, while captures would die with the temporary lambda at the end of this
  // statement. The other attempts below are built the same way.
  platform::Future<void> attempt = [](Self self, std::string assessmentId) -> platform::Future<void> {
    platform::Future<void> reloading = runLoadForAssessment(self, std::move(assessmentId));
    co_await reloading;
  }(std::move(self), std::move(assessmentId));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure && !platform::isCancellation(failure)) {
    logError(kReportsOutsideChangeReloadFailedLog + failureMessage(failure));
  }
}

void ReportController::applyReportUpdate(std::shared_ptr<Report> report) {
  std::vector<std::shared_ptr<Report>> reports = state().reports;
  const auto found = std::find_if(reports.begin(), reports.end(),
                                  [&report](const std::shared_ptr<Report>& held) { return held->id == report->id; });
  // Only a report already held is replaced; an unknown id changes nothing, so an update cannot add
  // to the list.
  if (found == reports.end()) return;
  *found = std::move(report);
  publishList(std::move(reports));
}

platform::Future<std::shared_ptr<Report>> ReportController::updateReport(std::string reportId, Json changes) {
  return runUpdate(shared_from_this(), std::move(reportId), std::move(changes));
}

// Failures are not caught: they reach the caller through the future, and `error` in the state
// stays as it was. On success the caller gets the same Report object that the list now holds, if
// it held that id.
platform::Future<std::shared_ptr<Report>> ReportController::runUpdate(Self self, std::string reportId, Json changes) {
  auto clientLoad = self->ref().future(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<Report> updating = ReportsApi(client).updateReport(std::move(reportId), std::move(changes));
  auto updated = std::make_shared<Report>(co_await updating);
  self->applyReportUpdate(updated);
  co_return updated;
}

// With loads 1 and 2 under way loadGeneration_ is 2, so load 1 drops its outcome, a failure
// included, and load 2 publishes.
platform::Future<void> ReportController::runLoad(Self self, std::uint64_t generation) {
  ReportState loading = self->state();
  loading.isLoading = true;
  loading.error.reset();
  self->setState(std::move(loading));
  std::vector<std::shared_ptr<Report>> reports;
  platform::Future<std::vector<std::shared_ptr<Report>>> attempt =
      [](Self self) -> platform::Future<std::vector<std::shared_ptr<Report>>> {
    auto clientLoad = self->ref().future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = ReportsApi(client).listCurrentUserReportRoles();
    co_return reportsOfRoles(co_await listing);
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) reports = attempt.get();
  // A newer load publishes for both.
  if (!self->mounted() || generation != self->loadGeneration_) co_return;
  if (failure) {
    if (platform::isCancellation(failure)) co_return;
    const std::string message = failureMessage(failure);
    logError(kReportsLoadFailedLog + message);
    self->publishError(message);
    co_return;
  }
  sortReportsNewestUpdatedFirst(reports);
  const std::size_t count = reports.size();
  ReportState next = self->state();
  // Copied here and moved on the next line; the other way round, this would copy a moved-from
  // vector.
  next.reports = reports;
  next.filteredReports = std::move(reports);
  next.isLoading = false;
  // True only when the count equals kPageSize, a full page; publishList leaves this field alone.
  next.hasMore = count == static_cast<std::size_t>(ReportState::kPageSize);
  next.error.reset();
  self->setState(std::move(next));
  logInfo("ReportProvider: Loaded " + std::to_string(count) + " reports");
}

// Replaces one assessment's reports inside the held list. Unlike runLoad it takes no generation
// and passes its failure on, after publishing it, so callers must be ready to catch it.
platform::Future<void> ReportController::runLoadForAssessment(Self self, std::string assessmentId) {
  ReportState loading = self->state();
  loading.isLoading = true;
  loading.error.reset();
  self->setState(std::move(loading));
  std::vector<std::shared_ptr<Report>> fetched;
  platform::Future<std::vector<std::shared_ptr<Report>>> attempt =
      [](Self self, std::string assessmentId) -> platform::Future<std::vector<std::shared_ptr<Report>>> {
    auto clientLoad = self->ref().future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::vector<std::shared_ptr<Report>>> listing =
        ReportsApi(client).listAssessmentReports(assessmentId);
    co_return co_await listing;
  }(self, assessmentId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) fetched = attempt.get();
  if (failure) {
    if (!platform::isCancellation(failure) && self->mounted()) {
      const std::string message = failureMessage(failure);
      logError(kAssessmentReportsLoadFailedLog + message);
      self->publishError(message);
    }
    std::rethrow_exception(failure);
  }
  if (!self->mounted()) co_return;
  std::vector<std::shared_ptr<Report>> reports;
  // Reads the list only after the fetch, so changes published during the wait survive. For
  // assessment a, held reports a1 and b1 and a fetched a2 give b1 and a2: a report the server no
  // longer lists disappears.
  for (const std::shared_ptr<Report>& report : self->state().reports) {
    // A report without an assessment differs from each id and is kept.
    if (assessmentIdOf(*report) != assessmentId) reports.push_back(report);
  }
  reports.insert(reports.end(), fetched.begin(), fetched.end());
  self->publishList(std::move(reports));
  logInfo("ReportProvider: Refreshed " + std::to_string(fetched.size()) + " reports for assessment " + assessmentId);
}

// A null result means a failure, whose message is in `error` if the controller is still mounted; a
// cancellation is thrown instead.
platform::Future<std::shared_ptr<Report>> ReportController::runCreate(Self self, std::shared_ptr<Assessment> assessment,
                                                                      NewReportFields fields) {
  std::optional<std::string> assessmentId;
  if (assessment) assessmentId = assessment->id.value_or("");
  std::shared_ptr<Report> created;
  platform::Future<std::shared_ptr<Report>> attempt =
      [](Self self, NewReportFields fields,
         std::optional<std::string> assessmentId) -> platform::Future<std::shared_ptr<Report>> {
    auto clientLoad = self->ref().future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<Report> posting = ReportsApi(client).createReport(newReportBody(fields), assessmentId);
    co_return std::make_shared<Report>(co_await posting);
  }(self, std::move(fields), assessmentId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) created = attempt.get();
  if (failure) {
    if (platform::isCancellation(failure)) std::rethrow_exception(failure);
    if (self->mounted()) self->publishError(failureMessage(failure));
    co_return nullptr;
  }
  // Without an assessment nothing is reloaded, so the new report does not enter the list here.
  if (!assessment || !self->mounted()) co_return created;
  // The report exists now: a failed reload must not make a retry create it twice.
  platform::Future<void> reloading = runLoadForAssessment(self, *assessmentId);
  if (const std::exception_ptr reloadFailure = co_await platform::failureOf(reloading)) {
    logError(kReportCreatedReloadFailedLog + created->id.value_or("") + ": " + failureMessage(reloadFailure));
  }
  co_return created;
}

// True means the report is gone, whether this call deleted it or the server no longer had it;
// false, while mounted, comes with the message in `error`. `report` must not be null.
platform::Future<bool> ReportController::runDelete(Self self, std::shared_ptr<Report> report) {
  const std::string id = report->id.value_or("");
  platform::Future<void> attempt = [](Self self, std::string id) -> platform::Future<void> {
    auto clientLoad = self->ref().future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<void> deleting = ReportsApi(client).deleteReport(id);
    co_await deleting;
  }(self, id);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) {
    if (platform::isCancellation(failure)) std::rethrow_exception(failure);
    const std::string message = failureMessage(failure);
    logError(kReportDeleteFailedLog + id + ": " + message);
    if (!self->mounted()) co_return meansReportAlreadyGone(failure);
    if (meansReportAlreadyGone(failure)) {
      self->dropReport(id);
      co_return true;
    }
    self->publishError(message);
    co_return false;
  }
  if (!self->mounted()) co_return true;
  // Dropped before the reload, so the report leaves the list even if the reload fails or there is
  // no assessment to reload.
  self->dropReport(id);
  const std::optional<std::string> assessmentId = assessmentIdOf(*report);
  if (!assessmentId) co_return true;
  // The server deleted it: a failed reload (logged and kept in `error` by the load) does not undo that.
  platform::Future<void> reloading = runLoadForAssessment(self, *assessmentId);
  (void)co_await platform::failureOf(reloading);
  co_return true;
}

// Erases each entry with this id. A report without an id does not match, not even when `id` is "".
void ReportController::dropReport(const std::string& id) {
  std::vector<std::shared_ptr<Report>> reports = state().reports;
  std::erase_if(reports, [&id](const std::shared_ptr<Report>& report) { return report->id == id; });
  publishList(std::move(reports));
}

// Common end of the list changes: sorts, resets filteredReports to the whole list and clears the
// loading flag and the error, so an older message disappears.
void ReportController::publishList(std::vector<std::shared_ptr<Report>> reports) {
  sortReportsNewestUpdatedFirst(reports);
  ReportState next = state();
  next.reports = reports;
  next.filteredReports = std::move(reports);
  next.isLoading = false;
  next.error.reset();
  setState(std::move(next));
}

// The lists stay as they are, so after a failed load the last reports are still in the state.
void ReportController::publishError(std::string message) {
  ReportState next = state();
  next.isLoading = false;
  next.error = std::move(message);
  setState(std::move(next));
}

const platform::NotifierProvider<ReportController> reportControllerProvider =
    platform::NotifierProvider<ReportController>("reportControllerProvider");

const platform::StateProvider<ReportsViewMode> reportsViewModeProvider = platform::StateProvider<ReportsViewMode>(
    "reportsViewModeProvider", [](platform::Ref&) { return ReportsViewMode::grid; });

const platform::StateProvider<ReportsScope> reportsScopeProvider =
    platform::StateProvider<ReportsScope>("reportsScopeProvider", [](platform::Ref&) { return ReportsScope::mine; });

const platform::ProviderFamily<std::vector<std::shared_ptr<Report>>, std::string> reportsByAssessmentProvider =
    platform::ProviderFamily<std::vector<std::shared_ptr<Report>>, std::string>(
        "reportsByAssessmentProvider",
        [](platform::Ref& ref, const std::string& assessmentId) {
          // Watches the whole controller state, so a new state filters the list again; autoDispose
          // drops the entry once nobody uses it.
          return reportsOfAssessment(ref.watch(reportControllerProvider), assessmentId);
        })
        .autoDispose();

}  // namespace tessarel

#include "app/services/providers/assessment_controller.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>

#include "app/services/api/assessments_api.h"
#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_ordering.h"
#include "app/services/providers/dashboard_providers.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/log_utils.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

using State = platform::AsyncValue<AssessmentState>;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr const char* kAssessmentsEndpoint = "/go-api/assessments";
constexpr const char* kOperationFailed = "Assessment operation failed";

Milliseconds since(platform::Clock::TimePoint start) { return platform::Clock::current().now() - start; }

std::string propertyIdOf(const std::shared_ptr<Property>& property) {
  return property && property->id ? *property->id : "none";
}

bool hasStatus(const Assessment& assessment, std::initializer_list<ProcessingStatus::Value> statuses) {
  return assessment.status && std::find(statuses.begin(), statuses.end(), *assessment.status) != statuses.end();
}

Json updateBody(const AssessmentUpdates& changes) {
  Json body = Json::object();
  for (const auto& [key, value] : changes) {
    if (const auto* date = std::get_if<DateTime>(&value)) {
      body[key] = date->toIso8601Utc();
    } else if (const auto* status = std::get_if<ProcessingStatus>(&value)) {
      body[key] = *status;
    } else {
      body[key] = std::get<Json>(value);
    }
  }
  return body;
}

// What counts or sorts the user's assessments is stale once one was created or deleted.
void invalidateDerivedFigures(const platform::Ref& ref) {
  ref.container().invalidate(allAssessmentsProvider);
  ref.container().invalidate(dashboardStatsProvider);
  ref.container().invalidate(damageTypeDistributionProvider);
}

template <class List, class Drop>
void eraseIf(List& list, Drop drop) {
  list.erase(std::remove_if(list.begin(), list.end(), drop), list.end());
}

}  // namespace

platform::Future<AssessmentState> AssessmentController::build() {
  logInfo(kAssessmentControllerInitializingLog, {{"provider", "AssessmentController"}, {"action", "build"}});
  return fetchLists(ref().watch(signedInUserProvider));
}

platform::Future<AssessmentState> AssessmentController::fetchLists(std::shared_ptr<User> user) {
  logInfo("Starting assessment data fetch", {{"provider", "AssessmentController"}, {"operation", "fetchAssessments"}});
  const platform::Clock::TimePoint start = platform::Clock::current().now();
  platform::Future<AssessmentState> attempt =
      [](std::shared_ptr<User> user, platform::Clock::TimePoint start) -> platform::Future<AssessmentState> {
    if (!user) {
      logError(kAssessmentFetchUnauthenticatedLog);
      throw ApiError("User not logged in", "NOT_AUTHENTICATED");
    }
    logInfo("Fetching assessments for user",
            {{"userId", user->id.value_or("")}, {"cognitoId", user->cognitoId.value_or("none")}});
    platform::Future<std::vector<std::shared_ptr<Assessment>>> fetching = UserApi::getAssessments(*user);
    const std::vector<std::shared_ptr<Assessment>> assessments = co_await fetching;

    AssessmentState lists;
    for (const auto& assessment : assessments) {
      if (hasStatus(*assessment, {ProcessingStatus::succeeded, ProcessingStatus::inProgress})) {
        lists.recentAssessments.push_back(assessment);
      } else if (hasStatus(*assessment, {ProcessingStatus::draft})) {
        lists.upcomingAssessments.push_back(assessment);
      }
    }
    sortNewestCreatedFirst(lists.recentAssessments);
    sortEarliestInspectedFirst(lists.upcomingAssessments);
    for (const auto& assessment : lists.recentAssessments) {
      lists.reports.insert(lists.reports.end(), assessment->reports.begin(), assessment->reports.end());
    }
    const Milliseconds duration = since(start);
    logInfo(kAssessmentFetchCompletedLog, {{"totalAssessments", assessments.size()},
                                           {"recentCount", lists.recentAssessments.size()},
                                           {"upcomingCount", lists.upcomingAssessments.size()},
                                           {"reportsCount", lists.reports.size()},
                                           {"duration", duration.count()}});
    LogUtils::logApiCall(kAssessmentsEndpoint, "POST", std::chrono::duration_cast<std::chrono::microseconds>(duration),
                         true);
    if (lists.recentAssessments.size() > AssessmentState::kListLimit) {
      lists.recentAssessments.resize(AssessmentState::kListLimit);
    }
    if (lists.upcomingAssessments.size() > AssessmentState::kListLimit) {
      lists.upcomingAssessments.resize(AssessmentState::kListLimit);
    }
    co_return lists;
  }(std::move(user), start);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  const Milliseconds duration = since(start);
  CentralizedErrorHandler::instance().handleApiError(kAssessmentsEndpoint, failure, std::nullopt, std::nullopt,
                                                     duration);
  logError(kAssessmentFetchFailedLog, {{"error", describeException(failure).text}, {"duration", duration.count()}});
  LogUtils::logApiCall(kAssessmentsEndpoint, "POST", std::chrono::duration_cast<std::chrono::microseconds>(duration),
                       false);
  CentralizedErrorHandler::instance().handleException(failure, kOperationFailed);
  throw ApiError("Failed to fetch assessments: " + describeException(failure).text, "ASSESSMENT_FETCH_ERROR", failure);
}

platform::Future<std::shared_ptr<Assessment>> AssessmentController::createAssessment(
    Json fields, std::shared_ptr<Property> property) {
  return runCreate(shared_from_this(), ref(), std::move(fields), std::move(property));
}

platform::Future<std::shared_ptr<Assessment>> AssessmentController::runCreate(Self self, platform::Ref ref, Json fields,
                                                                              std::shared_ptr<Property> property) {
  const State before = self->state();
  self->setState(State::loading());
  const std::function<platform::Future<std::shared_ptr<Assessment>>()> creation = [self, ref, fields, property] {
    return createAndRefetch(self, ref, fields, property);
  };
  platform::Future<std::shared_ptr<Assessment>> creating =
      CentralizedErrorHandler::instance().executeWithErrorHandlingAsync(
          creation, {{"propertyId", propertyIdOf(property)}, {"operation", "createAssessment"}});
  platform::Future<std::shared_ptr<Assessment>> attempt =
      [](platform::Future<std::shared_ptr<Assessment>> creating) -> platform::Future<std::shared_ptr<Assessment>> {
    co_return co_await creating;
  }(std::move(creating));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // Left loading, the dashboard would show a spinner until something else fetched the lists: what the controller
  // held comes back instead, and without anything held the lists are fetched again.
  if (self->mounted()) {
    if (const AssessmentState* lists = before.value()) {
      self->setState(State::data(*lists));
    } else {
      ref.invalidateSelf();
    }
  }
  std::rethrow_exception(failure);
}

platform::Future<std::shared_ptr<Assessment>> AssessmentController::createAndRefetch(
    Self self, platform::Ref ref, Json fields, std::shared_ptr<Property> property) {
  const std::shared_ptr<User> user = ref.read(signedInUserProvider);
  if (!user) throw ApiError("User not authenticated", "AUTH_ERROR");
  Json body = fields;
  std::string keys;
  for (const auto& [key, value] : body.items()) keys += (keys.empty() ? "" : ",") + key;
  logInfo(kAssessmentCreatingLog, {{"propertyId", propertyIdOf(property)}, {"assessmentDataKeys", keys}});
  if (property) body["property"] = {{"id", property->id.value_or("")}};

  auto clientLoad = ref.future(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<UserRole> creating = AssessmentsApi(client).create(body);
  const UserRole role = co_await creating;
  if (!role.assessment) {
    throw ApiError("Assessment creation failed - no assessment returned", "ASSESSMENT_CREATION_ERROR");
  }
  platform::Future<AssessmentState> refetching = fetchLists(user);
  AssessmentState lists = co_await refetching;
  if (self->mounted()) {
    self->setState(State::data(std::move(lists)));
    invalidateDerivedFigures(ref);
  }
  logInfo("Assessment created successfully",
          {{"assessmentId", role.assessment->id.value_or("")}, {"propertyId", propertyIdOf(property)}});
  co_return role.assessment;
}

platform::Future<void> AssessmentController::updateAssessment(const Assessment& assessment, AssessmentUpdates changes) {
  return runUpdate(shared_from_this(), ref(), assessment.id.value_or(""), std::move(changes));
}

platform::Future<void> AssessmentController::runUpdate(Self self, platform::Ref ref, std::string id,
                                                       AssessmentUpdates changes) {
  self->setState(State::loading());
  platform::Future<void> attempt = [](Self self, platform::Ref ref, std::string id,
                                      AssessmentUpdates changes) -> platform::Future<void> {
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<Assessment> updating = AssessmentsApi(client).update(id, updateBody(changes));
    (void)co_await updating;
    if (!self->mounted()) co_return;
    platform::Future<AssessmentState> refetching = fetchLists(ref.read(signedInUserProvider));
    AssessmentState lists = co_await refetching;
    self->setState(State::data(std::move(lists)));
  }(self, std::move(ref), std::move(id), std::move(changes));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return;
  CentralizedErrorHandler::instance().handleException(failure, kOperationFailed);
  const ApiError error("Failed to update assessment: " + describeException(failure).text, "ASSESSMENT_UPDATE_ERROR",
                       failure);
  self->setState(State::error(platform::AsyncError{std::make_exception_ptr(error), {}}));
  // The caller that archived or re-dated an assessment would otherwise take the error for a success.
  throw error;
}

platform::Future<void> AssessmentController::deleteAssessment(const Assessment& assessment) {
  return runDelete(shared_from_this(), ref(), assessment.id.value_or(""));
}

platform::Future<void> AssessmentController::runDelete(Self self, platform::Ref ref, std::string id) {
  platform::Future<void> attempt = [](Self self, platform::Ref ref, std::string id) -> platform::Future<void> {
    if (!ref.read(signedInUserProvider)) throw ApiError("User not logged in", "NOT_AUTHENTICATED");
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<void> deleting = AssessmentsApi(client).delete_(id);
    co_await deleting;
    if (!self->mounted()) co_return;
    const State current = self->state();
    if (const AssessmentState* held = current.value()) {
      AssessmentState lists = *held;
      const auto same = [&id](const std::shared_ptr<Assessment>& assessment) { return assessment->id == id; };
      eraseIf(lists.recentAssessments, same);
      eraseIf(lists.upcomingAssessments, same);
      eraseIf(lists.reports, [&id](const std::shared_ptr<Report>& report) {
        return report->assessment && report->assessment->id == id;
      });
      self->setState(State::data(std::move(lists)));
      // Setting the lists drops a fetch under way, whose answer would otherwise be lost: it runs again.
      if (current.isLoading()) ref.invalidateSelf();
    }
    invalidateDerivedFigures(ref);
  }(std::move(self), std::move(ref), std::move(id));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return;
  CentralizedErrorHandler::instance().handleException(failure, kOperationFailed);
  logError(kAssessmentDeleteFailedLog + describeException(failure).text);
  throw ApiError("Failed to delete assessment: " + describeException(failure).text, "ASSESSMENT_DELETE_ERROR", failure);
}

const platform::AsyncNotifierProvider<AssessmentController> assessmentControllerProvider =
    platform::AsyncNotifierProvider<AssessmentController>("assessmentControllerProvider");

}  // namespace tessarel

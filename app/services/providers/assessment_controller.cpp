/*
 * Loads the signed-in user's assessments into two sorted, capped lists with their reports, and
 * sends creates, updates and deletes to the server. The writes do not edit the lists themselves:
 * each publishes a record change through the container, and follow(), registered in build(),
 * answers by fetching again or by erasing a removed record from the lists held. A create whose
 * answer was lost is looked up in the user's assessments by findCreated(). The work runs in static
 * coroutines that get the controller, the ref and their data as parameters, so nothing they need
 * hangs on the caller's stack.
 */
#include "app/services/providers/assessment_controller.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <set>

#include "app/services/api/assessments_api.h"
#include "app/services/providers/assessment_ordering.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/records/user_api.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/log_utils.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

using State = platform::AsyncValue<AssessmentState>;
using platform::RecordChange;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Names the fetch in the API log and the error report; the request itself goes through
// UserApi::getAssessments().
constexpr const char* kAssessmentsEndpoint = "/go-api/assessments";
constexpr const char* kOperationFailed = "Assessment operation failed";

// Fractional milliseconds, so a fetch of 0.4 ms is not logged as 0. `start` must come from the
// same Clock::current().
Milliseconds since(platform::Clock::TimePoint start) { return platform::Clock::current().now() - start; }

std::string propertyIdOf(const std::shared_ptr<Property>& property) {
  return property && property->id ? *property->id : "none";
}

// An assessment without a status matches nothing, so fetchLists() puts it in neither list.
bool hasStatus(const Assessment& assessment, std::initializer_list<ProcessingStatus::Value> statuses) {
  return assessment.status && std::find(statuses.begin(), statuses.end(), *assessment.status) != statuses.end();
}

// No changes give an empty JSON object, not null. When a key occurs twice in `changes`, the later
// value wins.
Json updateBody(const AssessmentUpdates& changes) {
  Json body = Json::object();
  for (const auto& [key, value] : changes) {
    if (const auto* date = std::get_if<DateTime>(&value)) {
      body[key] = date->toIso8601Utc();
    } else if (const auto* status = std::get_if<ProcessingStatus>(&value)) {
      body[key] = *status;
    } else {
      // The variant has three alternatives and two are ruled out above, so this get finds its
      // Json. A fourth alternative would need its own branch here, or this line throws.
      body[key] = std::get<Json>(value);
    }
  }
  return body;
}

// The inspection date to the second, as the create sent it and the list gives it back.
std::string secondOf(const DateTime& date) { return date.toIso8601Utc().substr(0, 19); }

// Keeps the order of what stays, so a sorted list is still sorted after a removal.
template <class List, class Drop>
void eraseIf(List& list, Drop drop) {
  list.erase(std::remove_if(list.begin(), list.end(), drop), list.end());
}

}  // namespace

platform::Future<AssessmentState> AssessmentController::build() {
  logInfo(kAssessmentControllerInitializingLog, {{"provider", "AssessmentController"}, {"action", "build"}});
  // The handler is registered before the fetch starts, so a change published while the fetch runs
  // reaches follow() too.
  platform::followChanges(ref(), record_kinds::assessment, [this](const RecordChange& change) { follow(change); });
  // watch(), not read(), ties the lists to the user: another signed-in user means another build.
  return fetchLists(ref().watch(signedInUserProvider));
}

// Runs the fetch as an inner attempt and waits for its failure as a value. That gives one place
// that times, logs and reports whatever went wrong, the missing user included, before it is thrown
// on as a single kind of ApiError.
platform::Future<AssessmentState> AssessmentController::fetchLists(std::shared_ptr<User> user) {
  logInfo("Starting assessment data fetch", {{"provider", "AssessmentController"}, {"operation", "fetchAssessments"}});
  const platform::Clock::TimePoint start = platform::Clock::current().now();
  // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
  // while captures would live in the temporary closure, which is gone at the end of this
  // statement, before a suspended fetch resumes.
  platform::Future<AssessmentState> attempt =
      [](std::shared_ptr<User> user, platform::Clock::TimePoint start) -> platform::Future<AssessmentState> {
    if (!user) {
      logError(kAssessmentFetchUnauthenticatedLog);
      // Thrown inside the attempt, so the caller sees "ASSESSMENT_FETCH_ERROR" with this error as
      // its cause.
      throw ApiError("User not logged in", "NOT_AUTHENTICATED");
    }
    logInfo("Fetching assessments for user",
            {{"userId", user->id.value_or("")}, {"cognitoId", user->cognitoId.value_or("none")}});
    platform::Future<std::vector<std::shared_ptr<Assessment>>> fetching = UserApi::getAssessments(*user);
    const std::vector<std::shared_ptr<Assessment>> assessments = co_await fetching;

    AssessmentState lists;
    for (const auto& assessment : assessments) {
      // Assessments with any other status are left out. With two succeeded, one in progress, one
      // draft and one without a status, three go to the recent list, one to the upcoming list and
      // one to neither.
      if (hasStatus(*assessment, {ProcessingStatus::succeeded, ProcessingStatus::inProgress})) {
        lists.recentAssessments.push_back(assessment);
      } else if (hasStatus(*assessment, {ProcessingStatus::draft})) {
        lists.upcomingAssessments.push_back(assessment);
      }
    }
    sortNewestCreatedFirst(lists.recentAssessments);
    sortEarliestInspectedFirst(lists.upcomingAssessments);
    // Must follow the sort, which sets the order of the reports, and precede the cut below: with
    // 25 recent assessments the reports of all 25 are gathered although 20 stay listed. Reports of
    // drafts are not gathered.
    for (const auto& assessment : lists.recentAssessments) {
      lists.reports.insert(lists.reports.end(), assessment->reports.begin(), assessment->reports.end());
    }
    const Milliseconds duration = since(start);
    // These counts are taken before the cut, so recentCount can be 25 while the state holds 20.
    logInfo(kAssessmentFetchCompletedLog, {{"totalAssessments", assessments.size()},
                                           {"recentCount", lists.recentAssessments.size()},
                                           {"upcomingCount", lists.upcomingAssessments.size()},
                                           {"reportsCount", lists.reports.size()},
                                           {"duration", duration.count()}});
    // Going from fractional milliseconds to whole microseconds loses precision, so the cast has to
    // be explicit; the remainder is dropped.
    LogUtils::logApiCall(kAssessmentsEndpoint, "POST", std::chrono::duration_cast<std::chrono::microseconds>(duration),
                         true);
    // The size check is needed: resize() on a shorter list would fill it up to the limit with null
    // pointers.
    if (lists.recentAssessments.size() > AssessmentState::kListLimit) {
      lists.recentAssessments.resize(AssessmentState::kListLimit);
    }
    if (lists.upcomingAssessments.size() > AssessmentState::kListLimit) {
      lists.upcomingAssessments.resize(AssessmentState::kListLimit);
    }
    co_return lists;
  }(std::move(user), start);
  // The attempt has ended once this wait is over, so get() below returns its lists at once.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  const Milliseconds duration = since(start);
  CentralizedErrorHandler::instance().handleApiError(kAssessmentsEndpoint, failure, std::nullopt, std::nullopt,
                                                     duration);
  logError(kAssessmentFetchFailedLog, {{"error", describeException(failure).text}, {"duration", duration.count()}});
  LogUtils::logApiCall(kAssessmentsEndpoint, "POST", std::chrono::duration_cast<std::chrono::microseconds>(duration),
                       false);
  CentralizedErrorHandler::instance().handleException(failure, kOperationFailed);
  // The first failure travels along as the cause, so its own code is still there for a caller that
  // looks for it.
  throw ApiError("Failed to fetch assessments: " + describeException(failure).text, "ASSESSMENT_FETCH_ERROR", failure);
}

platform::Future<std::shared_ptr<Assessment>> AssessmentController::createAssessment(
    Json fields, std::shared_ptr<Property> property) {
  // shared_from_this() needs a controller owned by a shared_ptr. The copy keeps it alive until the
  // create has ended.
  return runCreate(shared_from_this(), ref(), std::move(fields), std::move(property));
}

platform::Future<std::shared_ptr<Assessment>> AssessmentController::runCreate(Self self, platform::Ref ref, Json fields,
                                                                              std::shared_ptr<Property> property) {
  // Captures by copy, as the error handler calls it through a std::function and createAndPublish()
  // takes its own copies. The function object stays in this frame until the wait below is over.
  const std::function<platform::Future<std::shared_ptr<Assessment>>()> creation = [self, ref, fields, property] {
    return createAndPublish(self, ref, fields, property);
  };
  platform::Future<std::shared_ptr<Assessment>> creating =
      CentralizedErrorHandler::instance().executeWithErrorHandlingAsync(
          creation, {{"propertyId", propertyIdOf(property)}, {"operation", "createAssessment"}});
  co_return co_await creating;
}

// Notes which assessments are known, sends the create, looks for the record if the answer was
// lost, and publishes last. A failure at any step leaves by exception, so nothing is published for
// a create that did not end in a record.
platform::Future<std::shared_ptr<Assessment>> AssessmentController::createAndPublish(
    Self self, platform::Ref ref, Json fields, std::shared_ptr<Property> property) {
  const std::shared_ptr<User> user = ref.read(signedInUserProvider);
  if (!user) throw ApiError("User not authenticated", "AUTH_ERROR");
  Json body = fields;
  std::string keys;
  // Only the names of the fields go to the log, joined by commas, not their values.
  for (const auto& [key, value] : body.items()) keys += (keys.empty() ? "" : ",") + key;
  logInfo(kAssessmentCreatingLog, {{"propertyId", propertyIdOf(property)}, {"assessmentDataKeys", keys}});
  // Added after the keys were logged, and replaces a "property" the caller may have put in the
  // fields.
  if (property) body["property"] = {{"id", property->id.value_or("")}};
  // What the lists held before: an assessment found after a lost answer must not be one of them.
  std::set<std::string> known;
  // Without a mounted controller or a loaded state the set stays empty, and findCreated() then
  // goes by the fields alone.
  if (const AssessmentState* held = self->mounted() ? self->state().value() : nullptr) {
    for (const auto* list : {&held->recentAssessments, &held->upcomingAssessments}) {
      for (const auto& assessment : *list) known.insert(assessment->id.value_or(""));
    }
  }
  // Taken before the first wait; the publishing after the waits goes through the container and
  // needs no ref.
  platform::ProviderContainer* container = &ref.container();

  auto clientLoad = ref.future(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::shared_ptr<Assessment>> sending = [](std::shared_ptr<HttpClientWrapper> client,
                                                             Json body) -> platform::Future<std::shared_ptr<Assessment>> {
    // The server answers a create with a UserRole, and the new assessment is taken out of it.
    platform::Future<UserRole> creating =
        confirmedOrNot(AssessmentsApi(std::move(client)).create(std::move(body)), kAssessmentNotConfirmedText);
    const UserRole role = co_await creating;
    // A 2xx without the record: it may have been made all the same.
    if (!role.assessment) throw NotConfirmedError(kAssessmentNotConfirmedText);
    co_return role.assessment;
  }(client, body);
  // The server may hold it although its answer was lost: its list says, before the create is offered again.
  platform::Future<std::shared_ptr<Assessment>> creating = foundOutIfLost<std::shared_ptr<Assessment>>(
      std::move(sending), [user, body, propertyId = property ? property->id.value_or("") : "", known] {
        // The same body that was sent is what the records are compared with, which is why the send
        // above gets a copy. An empty propertyId switches the property check off.
        return findCreated(user, body, propertyId, known);
      });
  // Throws when the create failed or stayed unconfirmed; the lines below can count on a record.
  const std::shared_ptr<Assessment> created = co_await creating;
  // Not marked as removed, so follow() fetches the lists again instead of adding the record by
  // hand.
  publishChange(*container, {record_kinds::assessment, created->id.value_or("")});
  // The property's own record lists its assessments.
  if (property && property->id) publishChange(*container, {record_kinds::property, *property->id});
  logInfo("Assessment created successfully",
          {{"assessmentId", created->id.value_or("")}, {"propertyId", propertyIdOf(property)}});
  co_return created;
}

// Gives the first assessment in the server's order that was not known before and agrees with the
// body in name, category, property and inspection time. No match gives nullopt; a failed read is
// thrown, so the two stay distinct for the caller.
platform::Future<std::optional<std::shared_ptr<Assessment>>> AssessmentController::findCreated(
    std::shared_ptr<User> user, Json body, std::string propertyId, std::set<std::string> known) {
  platform::Future<std::vector<std::shared_ptr<Assessment>>> listing = UserApi::getAssessments(*user);
  const std::vector<std::shared_ptr<Assessment>> assessments = co_await listing;
  // A missing or non-string field reads as empty text, as a missing field of a record does below.
  // A body without a category thus matches a record without one.
  const auto text = [&body](const char* key) {
    const Json* value = findValue(body, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
  };
  std::optional<std::string> inspected;
  // Both sides are cut to the second: 09:30:15.480 in the body and 09:30:15.000 in the record both
  // end in "09:30:15" and match. A body without a date leaves the date unchecked.
  if (const std::string date = text("dateInspected"); !date.empty()) inspected = secondOf(DateTime::parse(date));
  for (const std::shared_ptr<Assessment>& assessment : assessments) {
    if (!assessment || known.contains(assessment->id.value_or(""))) continue;
    if (assessment->name.value_or("") != text("name") || assessment->category.value_or("") != text("category")) {
      continue;
    }
    // When a property was given, a record without one is no match.
    if (!propertyId.empty() && (!assessment->property || assessment->property->id != propertyId)) continue;
    if (inspected && (!assessment->dateInspected || secondOf(*assessment->dateInspected) != *inspected)) continue;
    co_return assessment;
  }
  co_return std::nullopt;
}

platform::Future<void> AssessmentController::updateAssessment(const Assessment& assessment, AssessmentUpdates changes) {
  // Just the id is copied out of the assessment, so the caller's reference need not outlive the
  // call.
  return runUpdate(shared_from_this(), ref(), assessment.id.value_or(""), std::move(changes));
}

// Ends in one of three ways. Success publishes the change. An unconfirmed answer publishes it as
// well and rethrows the failure unchanged, without an error state. Any other failure becomes both
// the error state and the exception.
platform::Future<void> AssessmentController::runUpdate(Self self, platform::Ref ref, std::string id,
                                                       AssessmentUpdates changes) {
  // Must come before `ref` is moved into the attempt below, after which it may not be used here.
  // `id` is copied there, as the publishing still needs it.
  platform::ProviderContainer* container = &ref.container();
  platform::Future<void> attempt = [](platform::Ref ref, std::string id,
                                      AssessmentUpdates changes) -> platform::Future<void> {
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<Assessment> updating = confirmedOrNot(AssessmentsApi(client).update(id, updateBody(changes)),
                                                           kAssessmentUpdateNotConfirmedText);
    (void)co_await updating;
  }(std::move(ref), id, std::move(changes));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) {
    // The lists and every view of the record read it again; a failure of theirs is theirs, not the update's.
    publishChange(*container, {record_kinds::assessment, id});
    co_return;
  }
  CentralizedErrorHandler::instance().handleException(failure, kOperationFailed);
  if (notConfirmed(failure)) {
    // The server may have taken it: what it holds is read again before anything is offered anew.
    publishChange(*container, {record_kinds::assessment, id});
    std::rethrow_exception(failure);
  }
  // One error serves the state and the caller, so both show the same code, text and cause.
  const ApiError error("Failed to update assessment: " + describeException(failure).text, "ASSESSMENT_UPDATE_ERROR",
                       failure);
  self->setState(State::error(platform::AsyncError{std::make_exception_ptr(error), {}}));
  // The caller that archived or re-dated an assessment would otherwise take the error for a success.
  throw error;
}

platform::Future<void> AssessmentController::deleteAssessment(const Assessment& assessment) {
  // Passes no controller along: the delete touches no state itself, and the lists learn of it
  // through follow().
  return runDelete(ref(), assessment.id.value_or(""));
}

platform::Future<void> AssessmentController::runDelete(platform::Ref ref, std::string id) {
  platform::ProviderContainer* container = &ref.container();
  platform::Future<void> attempt = [](platform::Ref ref, std::string id) -> platform::Future<void> {
    // Checked inside the attempt, so a missing user is reported like a refused delete and reaches
    // the caller as "ASSESSMENT_DELETE_ERROR".
    if (!ref.read(signedInUserProvider)) throw ApiError("User not logged in", "NOT_AUTHENTICATED");
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<void> deleting = AssessmentsApi(client).delete_(id);
    co_await deleting;
  }(std::move(ref), id);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) {
    // The third field marks the record as removed, which makes follow() erase it instead of
    // fetching.
    publishChange(*container, {record_kinds::assessment, id, true});
    co_return;
  }
  CentralizedErrorHandler::instance().handleException(failure, kOperationFailed);
  logError(kAssessmentDeleteFailedLog + describeException(failure).text);
  throw ApiError("Failed to delete assessment: " + describeException(failure).text, "ASSESSMENT_DELETE_ERROR", failure);
}

// Handles each published assessment change, from this controller or from elsewhere. `removed`
// decides between a new fetch and an edit of the lists held.
void AssessmentController::follow(const RecordChange& change) {
  if (!change.removed) {
    ref().invalidateSelf();
    return;
  }
  // A removed assessment leaves the lists held, with its reports, without a read.
  const State current = state();
  // Points into the local copy `current`, so it stays valid when setState() replaces the
  // controller's state.
  const AssessmentState* held = current.value();
  if (!held) return;
  // The vectors are copied and then edited; the records in them are shared with the old state and
  // are not changed.
  AssessmentState lists = *held;
  const std::string& id = change.id;
  // The id is optional, and an assessment without one equals no id, so it stays.
  const auto same = [&id](const std::shared_ptr<Assessment>& assessment) { return assessment->id == id; };
  eraseIf(lists.recentAssessments, same);
  eraseIf(lists.upcomingAssessments, same);
  // A report that does not link back to its assessment cannot be matched and stays in the list.
  eraseIf(lists.reports,
          [&id](const std::shared_ptr<Report>& report) { return report->assessment && report->assessment->id == id; });
  setState(State::data(std::move(lists)));
  // Setting the lists drops a fetch under way, whose answer would otherwise be lost: it runs again.
  if (current.isLoading()) ref().invalidateSelf();
}

const platform::AsyncNotifierProvider<AssessmentController> assessmentControllerProvider =
    platform::AsyncNotifierProvider<AssessmentController>("assessmentControllerProvider");

}  // namespace tessarel

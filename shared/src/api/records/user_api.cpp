/*
 * Turns account operations into backend requests and their replies into model records. Most calls
 * go through a client wrapper, passed by the caller or read globally, and hand its reply to
 * replyObject or replyArray before a record is built. The invitation instead sends one raw
 * request, so it judges status and body itself. Calls that change a User passed by reference do so
 * after a suspension and only once the answer has been read, so a failed request leaves the record
 * as it was.
 */
#include "shared/src/api/records/user_api.h"

#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "platform/http/http_transport.h"
#include "platform/http/url_encoding.h"
#include "platform/state/state_error.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/json_request.h"
#include "shared/src/api/records/default_configs_api.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/api_error_code.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/activity.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// Serves both as the request path and as the label failures are recorded under, so the two cannot
// drift apart.
constexpr std::string_view kInvitePath = "/go-api/user-roles/invite";

// Each of the tax and currency fields the user lacks, from the defaults.
void completeTaxSettings(User& user, const DefaultConfigs& defaults) {
  // Fields are filled one by one: a user with a rate of 5 and no tax name keeps the 5, even beside
  // a default of 10, and takes just the name.
  if (!user.taxRate) user.taxRate = defaults.taxRate;
  if (!user.taxName) user.taxName = defaults.taxName;
  if (!user.currency) user.currency = defaults.currency;
  if (!user.currencySymbol) user.currencySymbol = defaults.currencySymbol;
}

// Both parameters are taken by value because the coroutine frame must still own them after it
// suspends: `passed` is needed again for the defaults lookup, once the user has been read.
platform::Future<std::optional<User>> fetchByEmail(std::string email, std::shared_ptr<HttpClientWrapper> passed) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigsApi::sharedHttpClient(passed);
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  // The address is encoded because a raw "+" or "&" in it would change what the server reads from
  // the query.
  platform::Future<HttpResponse> getting =
      client->get(goApiUrl("/go-api/users/by-email?email=" + platform::encodeQueryValue(email)), "getUserByEmail");
  // failureOf hands the exception over as a value, so a 404 can become an empty result while other
  // failures go on with their original type. Past this block getting.get() has a reply to give.
  if (const std::exception_ptr failure = co_await platform::failureOf(getting)) {
    if (isNotFoundError(failure)) co_return std::nullopt;
    std::rethrow_exception(failure);
  }
  User user = User::fromJson(replyObject(getting.get(), "User"));
  // A missing currency alone does not start the lookup: a user with country, rate and tax name but
  // no currency comes back without one.
  if (user.country && (!user.taxRate || !user.taxName)) {
    platform::Future<std::optional<DefaultConfigs>> completing = DefaultConfigsApi::getByCountry(*user.country, passed);
    const std::optional<DefaultConfigs> defaults = co_await completing;
    // Absent defaults leave the user as read, but an exception from the defaults request fails the
    // whole lookup.
    if (defaults) completeTaxSettings(user, *defaults);
  }
  co_return user;
}

}  // namespace

std::shared_ptr<UserRole> readReturnedRole(const platform::HttpRawResponse& response, std::string_view context) {
  // Parsing, the object check and the building of the record all sit inside the try: the write has
  // already succeeded here, and an escaping exception would report it as failed.
  try {
    const Json body = parseJson(response.body);
    return std::make_shared<UserRole>(UserRole::fromJson(expectObject(body, "UserRole")));
  } catch (...) {
    logWarning(
        std::string(context) + ": the answer holds no readable role",
        {{"status", std::to_string(response.statusCode)}, {"error", describeException(std::current_exception()).text}});
    return nullptr;
  }
}

// `httpClient` is dereferenced with no fallback, so unlike getByEmail this call needs a non-null
// one.
platform::Future<User> UserApi::create(Json body, std::shared_ptr<HttpClientWrapper> httpClient) {
  logInfo("Creating user profile");
  if (!findValue(body, "userType")) body["userType"] = UserType(UserType::contractor).toJson();
  platform::Future<HttpResponse> posting = httpClient->post(goApiUrl("/go-api/users"), body, "createUser");
  const HttpResponse response = co_await posting;
  co_return User::fromJson(replyObject(response, "User"));
}

platform::Future<std::optional<User>> UserApi::getByEmail(std::string email,
                                                          std::shared_ptr<HttpClientWrapper> httpClient) {
  return fetchByEmail(std::move(email), std::move(httpClient));
}

platform::Future<Json> UserApi::update(User& user, Json setInput, Json removeInput, bool updateCurrent) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  // Anything but an object, null included, counts as no entries, so that "remove" can still be
  // added to the body.
  Json body = setInput.is_object() ? setInput : Json::object();
  if (removeInput.is_object() && !removeInput.empty()) {
    // Just the keys are sent: {"logo": 1, "phone": null} becomes "remove": ["logo", "phone"]. The
    // assignment below replaces a "remove" entry that `setInput` already had.
    Json keys = Json::array();
    for (const auto& entry : removeInput.items()) keys.push_back(entry.key());
    body["remove"] = std::move(keys);
  }
  platform::Future<HttpResponse> patching =
      client->patch(goApiUrl("/go-api/users/" + platform::encodePathSegment(user.id.value_or(""))), body, "updateUser");
  const HttpResponse response = co_await patching;
  Json reply = replyObject(response, "User");
  // The server's reply is merged, not `setInput`, so the record takes the values the server
  // answered with.
  if (updateCurrent) user.updateFromJson(reply);
  co_return reply;
}

platform::Future<void> UserApi::addUser(User& company, User user) {
  // The roles held in memory decide, and null roles or roles without a user are passed over. A
  // match ends the call quietly with no request sent.
  for (const auto& role : company.userRoles) {
    if (role && role->user && role->user->id == user.id) co_return;
  }
  // Thrown before the attempt starts, so this failure skips the logging and recording at the end.
  if (user.id == company.id) throw platform::StateError("This user already has access to this entity");
  const std::string inviteeEmail = user.email.value_or("");
  const std::string entityId = company.id.value_or("");
  // The steps run in an inner coroutine so that one failureOf sees whatever any of them throws.
  // The lambda captures nothing and takes its state as parameters: the closure is a temporary
  // destroyed at the end of this statement, while the coroutine frame lives on and would be left
  // with dangling captures.
  platform::Future<void> attempt = [](User& company, User user, std::string inviteeEmail,
                                      std::string entityId) -> platform::Future<void> {
    const Json body{{"entityId", jsonOrNull(company.id)}, {"targetEmail", jsonOrNull(user.email)}, {"role", "USER"}};
    platform::Future<platform::HttpRawResponse> sending =
        sendOnceAsSignedInUser(jsonRequest("POST", goApiUrl(kInvitePath), body.dump()));
    const platform::HttpRawResponse response = co_await sending;
    // The raw transport response carries a refusal status as a plain value, so it has to be turned
    // into an exception here.
    if (!platform::isSuccessStatus(response.statusCode)) {
      const std::string status = std::to_string(response.statusCode);
      logError("addUser: " + refusalText(response.statusCode, response.body));
      CentralizedErrorHandler::instance().handleApiError(kInvitePath,
                                                         std::make_exception_ptr(std::runtime_error("HTTP " + status)),
                                                         response.statusCode, response.body.size());
      throw std::runtime_error("Failed to invite user: HTTP " + status);
    }
    // With exceptions switched off, an unreadable or empty body parses to a discarded value, which
    // refusalIn takes as no refusal. {"success": false, "error": "Seat limit reached"} throws
    // RefusedError with that text.
    if (const std::optional<std::string> refusal =
            refusalIn(Json::parse(response.body, nullptr, false), "The invitation was refused")) {
      throw RefusedError(*refusal);
    }
    if (auto role = readReturnedRole(response, "addUser")) {
      // The invitee is attached by hand because the check at the top of addUser looks at
      // role->user: a second call for the same user then returns without a request.
      role->user = std::make_shared<User>(std::move(user));
      company.userRoles.push_back(std::move(role));
    }
    logInfo("addUser: invited " + inviteeEmail + " to entity " + entityId);
  }(company, user, inviteeEmail, entityId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  logError("addUser: error inviting " + inviteeEmail + ": " + describeException(failure).text);
  CentralizedErrorHandler::instance().handleApiError(kInvitePath, failure);
  // Rethrowing the same pointer keeps the exception's type, so writeOutcomeText can still
  // recognise a RefusedError.
  std::rethrow_exception(failure);
}

platform::Future<std::shared_ptr<Activity>> UserApi::createActivity(User& user, Json body) {
  // Same shape as in addUser: a captureless inner coroutine, so that client, request and decoding
  // failures meet in one place.
  platform::Future<std::shared_ptr<Activity>> attempt = [](User& user,
                                                           Json body) -> platform::Future<std::shared_ptr<Activity>> {
    platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
    const std::shared_ptr<HttpClientWrapper> client = co_await reading;
    platform::Future<HttpResponse> posting =
        client->post(goApiUrl("/go-api/account/activities"), body, "createActivity");
    const HttpResponse response = co_await posting;
    auto activity = std::make_shared<Activity>(Activity::fromJson(replyObject(response, "Activity")));
    // The list and the caller share one Activity object, so a change made through either is seen
    // by both. An unreadable reply throws before this line and appends nothing.
    user.activities.push_back(activity);
    co_return activity;
  }(user, std::move(body));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // No stack is kept for a thrown value here, so the trace after the label stays empty.
  logError("[User.createActivity] FAILED to create activity: " + describeException(failure).text + "\nStack trace: ");
  std::rethrow_exception(failure);
}

platform::Future<std::vector<std::shared_ptr<Assessment>>> UserApi::getAssessments(const User& user, std::int64_t first,
                                                                                   std::int64_t offset) {
  Json body{{"first", first}, {"offset", offset}};
  putIfSet(body, "userEmail", user.email);
  body["excludeProjectManagement"] = true;
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = readGlobalHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<HttpResponse> posting = client->post(goApiUrl("/go-api/assessments"), body, "getAssessments");
  // Not const, so that the response can be moved into the worker instead of copied.
  HttpResponse response = co_await posting;
  // A page of assessments runs to hundreds of kilobytes, and the dashboard's first frame waits on a busy loop: the
  // reply is read into its records on the worker pool.
  platform::Future<std::vector<std::shared_ptr<Assessment>>> decoding = platform::runOnWorker(
      [](const HttpResponse& reply) {
        // Runs off the main loop, so it works on its argument and local values alone. Nothing is
        // caught here: one unreadable element fails the whole page instead of shortening it.
        std::vector<std::shared_ptr<Assessment>> assessments;
        for (const Json& element : replyArray(reply, "assessments")) {
          assessments.push_back(
              std::make_shared<Assessment>(Assessment::fromJson(expectObject(element, "assessments"))));
        }
        return assessments;
      },
      std::move(response));
  co_return co_await decoding;
}

}  // namespace tessarel

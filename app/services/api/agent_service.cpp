/*
 * Starts an assessment run in chat with one POST and yields the session, and possibly the trigger,
 * that the server answers with. runAssessmentInChat builds the address and body synchronously,
 * then hands them to the runCall coroutine, which sends, logs and reports failures. A run that was
 * to wait for file indexing is sent once more without its trigger when the server says the
 * indexing is already over. Once a POST has succeeded, an unreadable answer still counts as a
 * dispatched run.
 */
#include "app/services/api/agent_service.h"

#include <chrono>
#include <exception>

#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/json/json_rules.h"
#include "platform/state/async_value.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/log_utils.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/services/chat/go_agent_rest_service.h"

namespace tessarel {

namespace {

using Start = platform::Clock::TimePoint;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Written into the body by runTrigger and compared again in runCall; both must use the same value,
// or the resend never happens.
constexpr const char* kFileIndexTrigger = "assessment_file_index_finished";

// Only session_id is marked required; trigger_id may be missing, and readers test triggerId before
// using it.
constexpr auto kDispatchFields =
    recordFields(field("session_id", &AssessmentRunDispatch::sessionId, text, {.required = true}),
                 field("trigger_id", &AssessmentRunDispatch::triggerId, text));

Milliseconds since(Start start) { return platform::Clock::current().now() - start; }

// The failure the server gives a file-index run whose indexing is already over.
bool isIndexingAlreadyFinished(const std::exception_ptr& failure) {
  // Rethrowing is how the type behind an exception_ptr is examined. Both the code and the wording
  // must match: an HTTP_409 with another message gives false, as does any exception that is not an
  // ApiError.
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    return error.code() == "HTTP_409" && error.message().find("already finished") != std::string::npos;
  } catch (...) {
    return false;
  }
}

platform::Future<HttpResponse> post(std::shared_ptr<HttpClientWrapper> client, std::string url, Json body) {
  return client->post(std::move(url), std::move(body), "runAssessmentInChat");
}

// Parameters are taken by value because the coroutine outlives the caller's stack frame. The
// lambdas inside capture nothing for the same reason: their closures are temporaries, while
// arguments are copied into the coroutine frame and survive suspension.
platform::Future<AssessmentRunDispatch> runCall(std::shared_ptr<HttpClientWrapper> client, std::string url,
                                                std::string assessmentId, Json body, Start start) {
  platform::Future<AssessmentRunDispatch> attempt = [](std::shared_ptr<HttpClientWrapper> client, std::string url,
                                                       std::string assessmentId, Json body,
                                                       Start start) -> platform::Future<AssessmentRunDispatch> {
    std::optional<HttpResponse> response;
    platform::Future<std::optional<HttpResponse>> attempt =
        [](std::shared_ptr<HttpClientWrapper> client, std::string url,
           Json body) -> platform::Future<std::optional<HttpResponse>> {
      // Sends a copy of the body, since the original is still needed to look up the trigger and
      // perhaps to resend.
      platform::Future<HttpResponse> sending = post(client, url, body);
      co_return co_await sending;
    }(client, url, body);
    // The failure is fetched as a value because C++ forbids co_await inside a catch handler, and
    // the resend below has to await.
    const std::exception_ptr refused = co_await platform::failureOf(attempt, platform::Cancellation::returned);
    if (!refused) response = attempt.get();
    if (refused) {
      const Json* trigger = findValue(body, "trigger");
      // The null test must come first, as the next one dereferences trigger. A body without the
      // file-index trigger is never resent, even on the same 409.
      if (!trigger || readString(*trigger, "type") != kFileIndexTrigger || !isIndexingAlreadyFinished(refused)) {
        std::rethrow_exception(refused);
      }
      logInfo("Assessment run: file indexing already finished, starting now", {{"assessmentId", assessmentId}});
      // Only the trigger goes; request_id stays, so both posts carry the same one. A failure of
      // the second post leaves this coroutine as an exception, with no third try.
      body.erase("trigger");
      platform::Future<HttpResponse> resending = post(client, url, body);
      response.emplace(co_await resending);
    }
    // Counted from the start of runAssessmentInChat, so after a resend it covers both posts.
    const Milliseconds elapsed = since(start);
    const int status = response->statusCode();
    LogUtils::logApiCall(url, "POST", std::chrono::duration_cast<std::chrono::microseconds>(elapsed),
                         platform::isSuccessStatus(status), status);
    // Declared outside the try so that it keeps its default values when parsing throws; the
    // assignment happens only after the whole reply was read.
    AssessmentRunDispatch dispatch;
    try {
      dispatch = AssessmentRunDispatch::fromJson(replyObject(*response, "reply"));
    } catch (const std::exception& error) {
      // The server took the run: telling the user it failed would invite a second one.
      logWarning("Assessment run dispatched, but its answer could not be read",
                 {{"assessmentId", assessmentId}, {"error", error.what()}});
    }
    LogProperties properties{{"assessmentId", assessmentId},
                             {"sessionId", dispatch.sessionId},
                             {"scheduled", dispatch.isScheduled() ? "true" : "false"}};
    if (dispatch.triggerId) properties.emplace_back("triggerId", *dispatch.triggerId);
    // The cast drops the fraction: 1234.7 ms is logged as 1234.
    const auto wholeMillis = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    properties.emplace_back("duration", std::to_string(wholeMillis));
    logInfo("Assessment run in chat dispatched", properties);
    LogUtils::logPerformanceMetric({{"assessmentId", assessmentId}}, static_cast<double>(wholeMillis));
    co_return dispatch;
  }(std::move(client), url, std::move(assessmentId), std::move(body), start);
  // The outer await gathers every failure of the steps above in one place. url and start were
  // copied into the lambda, not moved, because the report below uses them.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A cancellation is not reported to the error handler, but it is still rethrown so the caller
  // sees how the call ended.
  if (!platform::AsyncError{failure, {}}.isCancellation()) {
    CentralizedErrorHandler::instance().handleApiError(url, failure, std::nullopt, std::nullopt, since(start));
  }
  std::rethrow_exception(failure);
}

}  // namespace

AssessmentRunDispatch AssessmentRunDispatch::fromJson(const Json& object) {
  AssessmentRunDispatch dispatch;
  readFields<kDispatchFields>(dispatch, object);
  return dispatch;
}

AgentService::AgentService(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

// A file-index delivery gives just a type, a delayed one also its delay; any other selection gives
// nullopt, and the body then has no trigger key.
std::optional<Json> AgentService::runTrigger(const ChatDeliverySelection& delivery) {
  if (std::holds_alternative<ChatDeliveryFileIndex>(delivery)) return Json{{"type", kFileIndexTrigger}};
  if (const auto* delayed = std::get_if<ChatDeliveryDelay>(&delivery)) {
    return Json{{"type", "delay"}, {"delay", delayed->delay.toJson()}};
  }
  return std::nullopt;
}

platform::Future<AssessmentRunDispatch> AgentService::runAssessmentInChat(std::string assessmentId,
                                                                          std::optional<std::string> category,
                                                                          std::optional<std::string> customPrompt,
                                                                          ChatDeliverySelection delivery,
                                                                          std::optional<std::string> kind) {
  const Start start = platform::Clock::current().now();
  const std::string url = goApiUrl("/go-api/assessment/" + platform::encodePathSegment(assessmentId) + "/run");
  const std::optional<Json> trigger = runTrigger(delivery);

  LogProperties properties{{"assessmentId", assessmentId}};
  if (category) properties.emplace_back("category", *category);
  // The log records that a prompt was given, not its text.
  if (customPrompt) properties.emplace_back("hasCustomPrompt", "true");
  if (kind) properties.emplace_back("kind", *kind);
  // Both objects runTrigger can build contain "type", which this lookup on a const object relies
  // on.
  if (trigger) properties.emplace_back("triggerType", (*trigger)["type"]);
  logInfo("Starting assessment run in chat", properties);

  Json body = Json::object();
  // An empty string is treated like a missing value: its key is left out of the body instead of
  // being sent as "".
  if (category && !category->empty()) body["category"] = *category;
  if (customPrompt && !customPrompt->empty()) body["customPrompt"] = *customPrompt;
  if (kind && !kind->empty()) body["kind"] = *kind;
  body["request_id"] = GoAgentRestService::newRequestId();
  if (trigger) body["trigger"] = *trigger;
  // The coroutine gets its own shared_ptr to the client, so it does not depend on this service
  // staying alive. assessmentId may be moved here because the address and the log properties were
  // already built from it.
  return runCall(client_, url, std::move(assessmentId), std::move(body), start);
}

}  // namespace tessarel

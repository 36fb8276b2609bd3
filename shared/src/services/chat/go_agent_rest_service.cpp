/*
 * Sends the agent service's REST calls and turns the replies into typed records. A public method
 * builds the URL and body and hands them to a coroutine in the unnamed namespace, which awaits the
 * client, checks the status and decodes the JSON. Most of these futures then pass through
 * recordedChatCall, which records a failure and strips the reply's words from it. Reads treat an
 * unreadable reply as a failure, while calls that change something mostly go through
 * acceptedReply, which does not. Suggestions, completions and completion telemetry swallow their
 * failures instead. The service holds only the shared client, so its calls depend on no order
 * among themselves.
 */
#include "shared/src/services/chat/go_agent_rest_service.h"

#include <chrono>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "platform/http/url_encoding.h"
#include "platform/identity/pkce.h"
#include "platform/json/format_error.h"
#include "platform/state/async_value.h"
#include "platform/state/state_error.h"
#include "shared/src/api/api_retry.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/recorded_api_call.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/api_error_code.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/log_utils.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/model_text.h"
#include "shared/src/services/chat/sse_event_reader.h"
#include "shared/src/utils/time_zone.h"

namespace tessarel {

namespace {

using Client = std::shared_ptr<HttpClientWrapper>;
using Start = platform::Clock::TimePoint;

// Session creation is posted once: its body carries no request id, so a repeat could leave a
// second session behind.
constexpr RetryConfig kSingleAttempt{.maxAttempts = 1};
// The calls that change the session and carry no request id, which the server could not tell from a repeat.
constexpr RetryConfig kUnsentOnly{.shouldRetry = &ApiRetry::shouldRetryNotIdempotent};
// Used by sendMessageCall alone; session creation names the client's default timeout, and the
// other calls pass none.
constexpr std::chrono::milliseconds kSendTimeout = std::chrono::seconds(60);
// Bounds the loop in listTriggersCall, so a server that keeps announcing further pages cannot hold
// it forever.
constexpr int kTriggerPageLimit = 100;

Start now() { return platform::Clock::current().now(); }

// Whole milliseconds since `start`, with the fraction cut off: 1,999 microseconds give "1".
std::string durationText(Start start) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now() - start).count());
}

// Only the session id is encoded here, so an id containing "/" stays one path segment. `tail` is
// appended as it stands: callers must encode any value they put into it and supply its leading
// slash.
std::string sessionUrl(const std::string& sessionId, std::string_view tail = {}) {
  return GoAgentRestService::baseUrl() + "/sessions/" + platform::encodePathSegment(sessionId) + std::string(tail);
}

// Runs once a reply has arrived, whatever its status; a refusal that comes as a reply is therefore
// logged as unsuccessful before requireSuccess throws. A call that fails without a reply never
// gets here.
void logCall(const std::string& url, const char* method, Start start, const HttpResponse& response) {
  LogUtils::logApiCall(url, method, std::chrono::duration_cast<std::chrono::microseconds>(now() - start),
                       platform::isSuccessStatus(response.statusCode()), response.statusCode());
}

// `failureText` is a prefix that ends in ": ", since the text made from the status and body
// follows it directly.
void requireSuccess(const HttpResponse& response, std::string_view failureText) {
  if (!platform::isSuccessStatus(response.statusCode())) {
    throw ApiException(std::string(failureText) + refusalText(response.statusCode(), response.body()),
                       response.statusCode());
  }
}

// The reply as an object; an empty body is an empty object when `emptyIsObject`, else a JsonTypeError.
Json objectReply(const HttpResponse& response, std::string_view failureText, bool emptyIsObject = false) {
  // The status comes first, so a refusal with an empty body is still an ApiException and never an
  // empty object.
  requireSuccess(response, failureText);
  if (emptyIsObject && response.body().empty()) return Json::object();
  return replyObject(response, "reply");
}

// The reply of a call the server accepted, as an object: a body that is empty, no object or no JSON gives an empty
// object (logged), since a 2xx is never reported as a failure.
Json acceptedReply(const HttpResponse& response, std::string_view operation) {
  // An empty body is an ordinary answer to an accepted call and is not worth a warning, so it is
  // handled ahead of the parsing.
  if (response.body().empty()) return Json::object();
  try {
    // Callers must have checked the status already; this function looks at the body alone and
    // would treat a refusal as accepted.
    return replyObject(response, "reply");
  } catch (...) {
    logWarning(std::string(operation) + ": the accepted reply could not be read",
               {{"error", describeException(std::current_exception()).text}});
    return Json::object();
  }
}

// The body an ApiError of the HTTP client carries, or "".
std::string errorBody(const std::exception_ptr& failure) {
  // An exception_ptr can only be inspected by rethrowing it. A failure of another type, or an
  // ApiError whose details hold no text, falls through to the empty string.
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    if (const auto* body = std::get_if<std::string>(&error.details())) return *body;
  } catch (...) {
  }
  return {};
}

// Has the signature recordedApiCall expects of its rewriting function; recordedChatCall passes it
// by address.
std::exception_ptr replyWordsDropped(const std::exception_ptr& failure) {
  return withoutReplyText(failure, "The agent service refused the request");
}

// A call's failure, recorded and passed on without the words of the reply's body, which can echo what the user
// wrote: its kind, code, status and the body's length remain.
template <class T>
platform::Future<T> recordedChatCall(platform::Future<T> running, std::string url, std::optional<Start> start) {
  return recordedApiCall(std::move(running), std::move(url), start, &replyWordsDropped);
}

// For lists where a bad element must not go unnoticed: one that is no object fails the whole list
// instead of being skipped. A missing key gives an empty list. slashCommandsCall and
// listTriggersCall are lenient and skip such elements.
template <class T>
std::vector<T> strictObjectList(const Json& reply, std::string_view key) {
  std::vector<T> list;
  if (const Json* array = readArray(reply, key)) {
    for (const Json& element : *array) list.push_back(T::fromJson(expectObject(element, key)));
  }
  return list;
}

// Wraps the attempt so that its failure can be logged with the options that led to it. The failure
// is then rethrown unchanged, and recordedChatCall in createSession does the recording.
platform::Future<AgentSession> createSessionCall(Client client, std::string url, Json body, AgentType agentType,
                                                 AgentSessionOptions options, Start start) {
  // The lambda captures nothing on purpose. The closure is a temporary that is gone after this
  // statement, while the coroutine goes on running; its parameters are copied into the coroutine
  // frame and stay valid, captures would not.
  platform::Future<AgentSession> attempt = [](Client client, std::string url, Json body,
                                              Start start) -> platform::Future<AgentSession> {
    platform::Future<HttpResponse> sending =
        client->post(url, body, "createAgentSession", kSingleAttempt, HttpClientWrapper::kDefaultTimeout);
    const HttpResponse response = co_await sending;
    logCall(url, "POST", start, response);
    // Parsing belongs to the attempt, so an unreadable reply is logged below as a failed creation
    // just like a refusal.
    AgentSession session = AgentSession::fromJson(objectReply(response, "Failed to create session: "));
    logInfo("Agent session created successfully",
            {{"sessionId", session.sessionId},
             {"agentType", std::string(session.agentType.toJson())},
             {"skill", session.skill ? std::string(session.skill->toJson()) : std::string("none")},
             {"duration", durationText(start)}});
    co_return session;
  }(std::move(client), url, std::move(body), start);
  // Awaits the attempt and yields its exception as a value, null on success, so that the code
  // below can build the log entry outside a catch block.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A cancelled call is no error and leaves no error line, but the caller still receives the
  // cancellation through the rethrow below.
  if (!platform::isCancellation(failure)) {
    LogProperties properties{{"endpoint", url}};
    if (options.skill) properties.emplace_back("skill", std::string(options.skill->toJson()));
    properties.emplace_back("agentType", std::string(agentType.toJson()));
    if (options.assessmentCategory) properties.emplace_back("assessmentCategory", *options.assessmentCategory);
    properties.emplace_back("durationMs", durationText(start));
    properties.emplace_back("timeoutMs", "30000");
    properties.emplace_back("error", describeException(failure).text);
    logError("Agent session creation failed", properties);
  }
  std::rethrow_exception(failure);
}

// Shared by the GET calls whose whole reply is one record. T needs a static fromJson that takes
// the reply object; an empty body is an error here.
template <class T>
platform::Future<T> getRecord(Client client, std::string url, const char* operation, const char* failureText,
                              Start start) {
  platform::Future<HttpResponse> sending = client->get(url, operation);
  const HttpResponse response = co_await sending;
  logCall(url, "GET", start, response);
  co_return T::fromJson(objectReply(response, failureText));
}

// A state reply runs to megabytes: its JSON is read into the record on the worker pool, and the loop only gets the
// record.
platform::Future<SessionStateBuffer> getStateCall(Client client, std::string url, Start start) {
  platform::Future<HttpResponse> sending = client->get(url, "getAgentState");
  // Not const, unlike in the sibling calls, because the response is moved to the worker below; a
  // const one would be copied, body and all.
  HttpResponse response = co_await sending;
  logCall(url, "GET", start, response);
  // A refusal is thrown here without a trip to the worker pool. objectReply checks the status
  // again on the worker, where it can only pass.
  requireSuccess(response, "Failed to get state: ");
  // The lambda captures nothing and receives the response as an argument, so the worker touches no
  // state of this coroutine.
  platform::Future<SessionStateBuffer> decoding = platform::runOnWorker(
      [](const HttpResponse& reply) {
        return SessionStateBuffer::fromJson(objectReply(reply, "Failed to get state: "));
      },
      std::move(response));
  co_return co_await decoding;
}

// Succeeds as soon as the server has accepted the message. What follows the status check may only
// add details to the result: a throw there would tell the user that a queued message had failed.
platform::Future<QueueMessageResult> sendMessageCall(Client client, std::string url, Json body, std::string sessionId,
                                                     Start start) {
  // The default retry policy is usable because the body carries a request id. The body is built
  // once, so a repeated attempt sends the same id.
  platform::Future<HttpResponse> sending = client->post(url, body, "sendAgentMessage", RetryConfig{}, kSendTimeout);
  const HttpResponse response = co_await sending;
  logCall(url, "POST", start, response);
  requireSuccess(response, "Failed to send message: ");
  const Json reply = acceptedReply(response, "sendAgentMessage");
  QueueMessageResult result;
  std::optional<std::string> status;
  try {
    // Read first and kept outside the try block, so the log line below can still name the status
    // when a later field has the wrong type.
    status = readString(reply, "status");
    (void)readString(reply, "queue_id");
    (void)readInt(reply, "position");
    // These fields are read only for their type check. Of the whole reply, the result keeps just
    // the event cursor.
    for (const char* key : {"request_id", "admission_id", "wake"}) (void)readString(reply, key);
    result.eventCursor = readString(reply, "event_cursor");
    if (const Json* revisions = findValue(reply, "projection_revisions"); revisions && revisions->is_object()) {
      (void)ChatSyncRevisions::fromJson(*revisions);
    }
  } catch (const JsonTypeError& error) {
    // The message is queued all the same; only what the reply adds is lost.
    logWarning("sendAgentMessage: the accepted reply could not be read", {{"error", error.what()}});
    // The cursor may already be set when the revisions turn out malformed. Starting over drops it,
    // so the caller gets either a fully checked result or a default one, never a mixture.
    result = QueueMessageResult{};
  }
  logInfo("Message sent to agent",
          {{"sessionId", sessionId}, {"status", status.value_or("accepted")}, {"duration", durationText(start)}});
  co_return result;
}

// Strict about the list: one message that is no object, or that its fromJson rejects, fails the
// whole call.
platform::Future<std::vector<AgentMessage>> getMessagesCall(Client client, std::string url, Start start) {
  platform::Future<HttpResponse> sending = client->get(url, "getAgentMessages");
  const HttpResponse response = co_await sending;
  logCall(url, "GET", start, response);
  co_return strictObjectList<AgentMessage>(objectReply(response, "Failed to get messages: "), "messages");
}

// An empty body is handed to ChatSyncBootstrap::fromJson as an empty object, so that function
// decides what a missing field means.
platform::Future<ChatSyncBootstrap> bootstrapCall(Client client, std::string url) {
  platform::Future<HttpResponse> sending = client->get(url, "getChatSyncBootstrap");
  const HttpResponse response = co_await sending;
  co_return ChatSyncBootstrap::fromJson(objectReply(response, "Failed to bootstrap durable chat: ", true));
}

// Turns a 410 into the exception that tells the caller its cursor is no longer usable. The reason
// stays "cursor_gap" when the body is not JSON, has no "reason" or has one that is not text;
// {"reason":"expired"} gives "expired".
[[noreturn]] void throwResetRequired(const std::string& body) {
  std::string reason = "cursor_gap";
  try {
    const Json decoded = parseJson(body);
    if (const Json* text = findValue(decoded, "reason"); text && text->is_string()) reason = text->get<std::string>();
  } catch (const FormatError&) {
  }
  throw ChatSyncResetRequiredException(reason);
}

// The 410 can arrive in two ways, as a failure of the client or as an ordinary reply, and both
// must end in throwResetRequired. Handling only one would let the other surface as a general
// error, and the caller would not learn that it has to start afresh.
platform::Future<ChatSyncChangePage> changesCall(Client client, std::string url) {
  platform::Future<HttpResponse> sending = client->get(url, "getChatSyncChanges");
  if (const std::exception_ptr failure = co_await platform::failureOf(sending)) {
    // Here the body has to be taken from the ApiError, as there is no response to read it from.
    if (hasApiErrorCode(failure, "HTTP_410")) throwResetRequired(errorBody(failure));
    std::rethrow_exception(failure);
  }
  // Reached only when the request did not fail, so get() has a response to give.
  const HttpResponse& response = sending.get();
  if (response.statusCode() == 410) throwResetRequired(response.body());
  co_return ChatSyncChangePage::fromJson(objectReply(response, "Failed to replay durable chat changes: ", true));
}

// Posts a command that is repeated only under kUnsentOnly. After a 2xx the result is always an
// object, possibly an empty one, so callers must not rely on any key being there.
platform::Future<Json> postForObject(Client client, std::string url, Json body, const char* operation,
                                     const char* failureText, Start start) {
  platform::Future<HttpResponse> sending = client->post(url, body, operation, kUnsentOnly);
  const HttpResponse response = co_await sending;
  logCall(url, "POST", start, response);
  requireSuccess(response, failureText);
  co_return acceptedReply(response, operation);
}

platform::Future<Json> executeCommandCall(Client client, std::string url, Json body, std::string sessionId,
                                          std::string command, Start start) {
  platform::Future<Json> posting =
      postForObject(client, url, body, "executeSessionCommand", "Failed to execute command: ", start);
  Json reply = co_await posting;
  // Written only on success, since a failed post leaves the coroutine at the await above. The
  // arguments of the command stay out of the log.
  logInfo("Command executed", {{"sessionId", sessionId}, {"command", command}, {"duration", durationText(start)}});
  co_return reply;
}

// For calls whose reply body does not matter: after the status check it is ignored, so even an
// unreadable one counts as success. `logged` governs only the API call line; a refusal throws
// either way. Pass another `retry` only where a repeated request does no harm.
platform::Future<void> postForNothing(Client client, std::string url, Json body, const char* operation,
                                      const char* failureText, Start start, bool logged,
                                      RetryConfig retry = kUnsentOnly) {
  platform::Future<HttpResponse> sending = client->post(url, body, operation, retry);
  const HttpResponse response = co_await sending;
  if (logged) logCall(url, "POST", start, response);
  requireSuccess(response, failureText);
}

platform::Future<std::vector<AgentSlashCommandSpec>> slashCommandsCall(Client client, std::string url) {
  platform::Future<HttpResponse> sending = client->get(url, "listSlashCommands");
  const HttpResponse response = co_await sending;
  const Json reply = objectReply(response, "Failed to load slash commands: ");
  std::vector<AgentSlashCommandSpec> commands;
  if (const Json* list = readArray(reply, "commands")) {
    for (const Json& element : *list) {
      // Entries that are no objects are skipped, so one odd entry does not cost the user the whole
      // command list. An object that fromJson rejects still fails the call.
      if (element.is_object()) commands.push_back(AgentSlashCommandSpec::fromJson(element));
    }
  }
  co_return commands;
}

// Suggestions are optional, so every failure, a refusal and a cancellation included, ends as an
// empty list. Callers cannot tell that from a server that has nothing to suggest.
platform::Future<std::vector<std::string>> suggestionsCall(Client client, std::string url) {
  try {
    platform::Future<HttpResponse> sending = client->get(url, "getAgentSuggestions");
    const HttpResponse response = co_await sending;
    const Json reply = objectReply(response, "");
    std::vector<std::string> suggestions;
    if (const Json* list = readArray(reply, "suggestions")) {
      for (const Json& element : *list) {
        // Caught by the handler below, so a single wrong element discards the list: ["a", 5] gives
        // no suggestions, not just "a".
        if (!element.is_string()) throw JsonTypeError("suggestions", "text", jsonTypeName(element));
        suggestions.push_back(element.get<std::string>());
      }
    }
    co_return suggestions;
  } catch (...) {
  }
  co_return std::vector<std::string>{};
}

// Gives "" for a refusal, an aborted request, an unreadable reply and a missing "completion"
// alike. The caller can therefore treat "" as nothing to offer and needs no error handling.
platform::Future<std::string> completionCall(Client client, std::string url, platform::CancellationToken abort,
                                             std::string body) {
  try {
    platform::Future<HttpResponse> sending = client->postAbortable(url, abort, body);
    const HttpResponse response = co_await sending;
    if (!platform::isSuccessStatus(response.statusCode())) co_return std::string();
    const Json reply = objectReply(response, "");
    co_return readString(reply, "completion").value_or("");
  } catch (...) {
  }
  co_return std::string();
}

// Lets the returned future finish normally whatever `running` threw, for reports whose loss must
// not disturb the caller.
platform::Future<void> ignoringFailures(platform::Future<void> running) {
  try {
    co_await running;
  } catch (...) {
  }
}

// Collects all pages before it returns. The outcome is the complete list or an exception, never a
// part of the list that could pass for the whole.
platform::Future<std::vector<AgentSessionTrigger>> listTriggersCall(Client client, std::string url) {
  std::vector<AgentSessionTrigger> triggers;
  std::optional<std::string> cursor;
  for (int page = 0; page < kTriggerPageLimit; ++page) {
    std::string pageUrl = url + "?limit=200";
    // The first request has no cursor. Later ones carry the one from the page before, encoded
    // because it is the server's text and may contain characters such as "&".
    if (cursor && !cursor->empty()) pageUrl += "&cursor=" + platform::encodeQueryValue(*cursor);
    platform::Future<HttpResponse> sending = client->get(pageUrl, "listAgentTriggers");
    const HttpResponse response = co_await sending;
    const Json reply = objectReply(response, "Failed to list triggers: ", true);
    if (const Json* list = readArray(reply, "triggers")) {
      for (const Json& element : *list) {
        if (element.is_object()) triggers.push_back(AgentSessionTrigger::fromJson(element));
      }
    }
    // A missing "has_more" counts as false and ends the listing, as does an empty body, which was
    // read as an empty object.
    if (!readBoolOr(reply, "has_more")) co_return triggers;
    cursor = readString(reply, "next_cursor");
    // Without this check the next request would lack a cursor and fetch the first page again,
    // adding its triggers a second time.
    if (!cursor || cursor->empty()) throw FormatError("Trigger response declared another page without a cursor.");
  }
  // Reached when the hundredth page still announces another. Exactly 100 pages are fine, because
  // the last of them returns from inside the loop.
  throw platform::StateError("Trigger pagination exceeded 100 pages.");
}

// Shared end of creating and updating a trigger. `notConfirmed` is the wording for a request whose
// outcome is unknown, which is a different matter from a refusal: the trigger may have been saved.
platform::Future<AgentSessionTrigger> triggerReply(platform::Future<HttpResponse> sending, const char* failureText,
                                                   std::string notConfirmed) {
  platform::Future<HttpResponse> answered = confirmedOrNot(std::move(sending), std::move(notConfirmed));
  const HttpResponse response = co_await answered;
  // An empty body becomes an empty object, so acceptedOrRefused and fromJson decide what to make
  // of it.
  const Json reply = objectReply(response, failureText, true);
  co_return AgentSessionTrigger::fromJson(acceptedOrRefused(reply, "The trigger was not saved."));
}

platform::Future<void> deleteTriggerCall(Client client, std::string url) {
  platform::Future<HttpResponse> sending = client->delete_(url, std::nullopt, "deleteAgentTrigger");
  const HttpResponse response = co_await sending;
  requireSuccess(response, "Failed to cancel trigger: ");
  // The status alone does not settle it: the reply object is also put through acceptedOrRefused.
  // An empty or unreadable body counts as an empty object there. The return value is not needed.
  acceptedOrRefused(acceptedReply(response, "deleteAgentTrigger"), "The trigger was not cancelled.");
}

// True when the message was taken off the queue, false when the server no longer knows it, for
// instance because it has already been processed. Anything else throws.
platform::Future<bool> deleteQueuedCall(Client client, std::string url, Start start) {
  platform::Future<HttpResponse> sending = client->delete_(url, std::nullopt, "deleteQueuedMessage");
  if (const std::exception_ptr failure = co_await platform::failureOf(sending)) {
    // A 404 can come as a failure of the client or, further down, as a reply; both mean false.
    if (isNotFoundError(failure)) co_return false;
    std::rethrow_exception(failure);
  }
  const HttpResponse& response = sending.get();
  logCall(url, "DELETE", start, response);
  if (response.statusCode() == 404) co_return false;
  requireSuccess(response, "Failed to dequeue message: ");
  co_return true;
}

// `running`, then the information line, with the call's duration when `start` is given.
platform::Future<void> loggedAfter(platform::Future<void> running, std::string message, LogProperties properties,
                                   std::optional<Start> start) {
  // A failure leaves here, so the information line appears only after success. The duration is
  // taken after the await and thus covers the whole call.
  co_await running;
  if (start) properties.emplace_back("duration", durationText(*start));
  logInfo(message, properties);
}

// Drops the reply but not a failure, which still reaches whoever awaits the result.
platform::Future<void> withoutResult(platform::Future<Json> running) { (void)co_await running; }

// Strict like getMessagesCall: a session that is no object fails the list rather than going
// missing from it.
platform::Future<std::vector<PeerSession>> peerSessionsCall(Client client, std::string url, Start start) {
  platform::Future<HttpResponse> sending = client->get(url, "listSessionsByAssessment");
  const HttpResponse response = co_await sending;
  logCall(url, "GET", start, response);
  co_return strictObjectList<PeerSession>(objectReply(response, "Failed to list peer sessions: "), "sessions");
}

}  // namespace

// The base class is initialised before the members, so the text is composed while `message` is
// still intact and only then moved into message_. For "Refused" and 500, what() gives
// "ApiException: Refused (status: 500)".
ApiException::ApiException(std::string message, int statusCode)
    : std::runtime_error("ApiException: " + message + " (status: " + std::to_string(statusCode) + ")"),
      message_(std::move(message)),
      statusCode_(statusCode) {}

GoAgentRestService::GoAgentRestService(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

// Identifies one request, so that a repeat of it can be recognised. Take a new one for each new
// action and keep it for the retries of that action.
std::string GoAgentRestService::newRequestId() { return platform::randomUrlSafeToken(8); }

std::string GoAgentRestService::baseUrl() { return goApiUrl("/go-api/agent"); }

// Logs the request, then starts the call. The options go into the body and, under camel-case
// names, into the log; an absent option appears in neither.
platform::Future<AgentSession> GoAgentRestService::createSession(AgentType agentType, AgentSessionOptions options) {
  const Start start = now();
  const std::string url = baseUrl() + "/sessions";
  Json body = {{"agent_type", agentType.toJson()}};
  LogProperties properties;
  if (options.skill) {
    body["skill"] = options.skill->toJson();
    properties.emplace_back("skill", std::string(options.skill->toJson()));
  }
  properties.emplace_back("agentType", std::string(agentType.toJson()));
  // Keeps the body and the log in step. It captures by reference and is used only before `body`
  // and `properties` are handed on.
  const auto put = [&](const char* key, const char* logKey, const std::optional<std::string>& value) {
    if (!value) return;
    body[key] = *value;
    properties.emplace_back(logKey, *value);
  };
  put("assessment_uid", "assessmentUid", options.assessmentUid);
  put("event_uid", "eventUid", options.eventUid);
  put("assessment_category", "assessmentCategory", options.assessmentCategory);
  put("record_file_uid", "recordFileUid", options.recordFileUid);
  put("report_uid", "reportUid", options.reportUid);
  properties.emplace_back("endpoint", url);
  logInfo("Creating agent session", properties);
  // `options` is moved along because createSessionCall needs the skill and category for its error
  // line. `url` is const and therefore copied, which leaves it valid for the recording.
  return recordedChatCall(createSessionCall(client_, url, std::move(body), agentType, std::move(options), start), url,
                          start);
}

platform::Future<AgentSession> GoAgentRestService::getSession(std::string sessionId) {
  const Start start = now();
  const std::string url = sessionUrl(sessionId);
  return recordedChatCall(getRecord<AgentSession>(client_, url, "getAgentSession", "Failed to get session: ", start),
                          url, start);
}

// The caller supplies the request id, so it can send the same message again under the same id
// after an unclear failure.
platform::Future<QueueMessageResult> GoAgentRestService::sendMessage(std::string sessionId, std::string content,
                                                                     std::optional<std::string> agent,
                                                                     std::vector<std::string> imageUrls,
                                                                     std::optional<Json> metadata,
                                                                     std::string requestId) {
  const Start start = now();
  const std::string url = sessionUrl(sessionId, "/messages");
  // Logs the length in UTF-16 units, never the content itself. It must be taken before the content
  // is moved into the body below.
  LogProperties properties{{"sessionId", sessionId}, {"contentLength", utf16Length(content)}};
  if (agent) properties.emplace_back("agentType", *agent);
  logInfo("Sending message to agent", properties);
  Json body = {{"content", std::move(content)}};
  if (metadata) body["metadata"] = std::move(*metadata);
  if (agent) body["agent"] = *agent;
  body["request_id"] = std::move(requestId);
  // Left out when there are no images, rather than sent as an empty list.
  if (!imageUrls.empty()) body["image_urls"] = std::move(imageUrls);
  return recordedChatCall(sendMessageCall(client_, url, std::move(body), sessionId, start), url, start);
}

platform::Future<std::vector<AgentMessage>> GoAgentRestService::getMessages(std::string sessionId) {
  const Start start = now();
  // The query is part of the tail, which sessionUrl leaves unencoded.
  const std::string url = sessionUrl(sessionId, "/messages?readonly=true");
  return recordedChatCall(getMessagesCall(client_, url, start), url, start);
}

// Optional parameters that are not given stay out of the query, leaving the choice to the server;
// the page size is always sent.
platform::Future<AgentMessageHistoryPage> GoAgentRestService::getMessageHistoryPage(
    std::string sessionId, std::optional<std::string> anchorMessageId, std::optional<std::int64_t> page,
    std::int64_t pageSize, AgentMessageHistoryRole role) {
  const Start start = now();
  platform::FormFields query;
  if (page) query.emplace_back("page", std::to_string(*page));
  query.emplace_back("page_size", std::to_string(pageSize));
  // Only the user role has a query value. For another role the parameter is omitted and the
  // history is not narrowed.
  if (role == AgentMessageHistoryRole::user) query.emplace_back("role", "user");
  if (anchorMessageId) query.emplace_back("anchor_message_id", *anchorMessageId);
  const std::string url = sessionUrl(sessionId, "/messages/history" + platform::queryString(query));
  return recordedChatCall(getRecord<AgentMessageHistoryPage>(client_, url, "getAgentMessageHistoryPage",
                                                             "Failed to get message history: ", start),
                          url, start);
}

platform::Future<SessionStateBuffer> GoAgentRestService::getState(std::string sessionId, bool readonly,
                                                                  std::optional<std::string> parentSessionId) {
  const Start start = now();
  platform::FormFields query;
  if (readonly) query.emplace_back("readonly", "true");
  // A blank parent id counts as none. Otherwise the trimmed id is sent, so " p1 " goes out as
  // "p1".
  if (parentSessionId && !trimText(*parentSessionId).empty()) {
    query.emplace_back("parent_session_id", std::string(trimText(*parentSessionId)));
  }
  const std::string url = sessionUrl(sessionId, "/state" + platform::queryString(query));
  return recordedChatCall(getStateCall(client_, url, start), url, start);
}

// Builds the address only and opens nothing. With readonly and the parent "p1" the tail is
// "/stream?readonly=true&parentSessionId=p1"; with neither it is "/stream", without a question
// mark.
std::string GoAgentRestService::getStreamUrl(const std::string& sessionId, bool readonly,
                                             const std::optional<std::string>& parentSessionId) {
  std::string query;
  if (readonly) query = "readonly=true";
  if (parentSessionId && !trimText(*parentSessionId).empty()) {
    query += (query.empty() ? "" : "&") + std::string("parentSessionId=") +
             platform::encodeQueryValue(trimText(*parentSessionId));
  }
  return sessionUrl(sessionId, "/stream") + (query.empty() ? "" : "?" + query);
}

std::string GoAgentRestService::getChatSyncStreamUrl(const std::string& sessionId) {
  // Appending "?" relies on getStreamUrl giving no query when called with its default arguments.
  // If those defaults ever add one, this has to become "&".
  return getStreamUrl(sessionId) + "?sync_version=2";
}

std::string GoAgentRestService::getAssessmentStreamUrl(const std::string& assessmentId) {
  return baseUrl() + "/sessions/by-assessment/" + platform::encodePathSegment(assessmentId) + "/stream";
}

platform::Future<ChatSyncBootstrap> GoAgentRestService::getChatSyncBootstrap(std::string sessionId) {
  return bootstrapCall(client_, sessionUrl(sessionId, "/chat-sync/bootstrap?messages_limit=100"));
}

// `after` is the cursor to continue from. The future is not wrapped in recordedChatCall, so
// ChatSyncResetRequiredException reaches the caller as it was thrown.
platform::Future<ChatSyncChangePage> GoAgentRestService::getChatSyncChanges(std::string sessionId, std::string after) {
  return changesCall(
      client_, sessionUrl(sessionId, "/chat-sync/changes?after=" + platform::encodeQueryValue(after) + "&limit=100"));
}

// `command` is copied into the body and passed on as well, since executeCommandCall names it in
// its log line after success.
platform::Future<Json> GoAgentRestService::executeCommand(std::string sessionId, std::string command,
                                                          std::optional<Json> args) {
  const Start start = now();
  const std::string url = sessionUrl(sessionId, "/command");
  logInfo("Executing session command", {{"sessionId", sessionId}, {"command", command}});
  Json body = {{"command", command}};
  if (args) body["args"] = std::move(*args);
  return recordedChatCall(executeCommandCall(client_, url, std::move(body), sessionId, command, start), url, start);
}

// Cancelling is an ordinary session command, so it shares the URL, retry rule and recording of
// executeCommand. A failure to cancel is reported to the caller.
platform::Future<void> GoAgentRestService::cancelOperation(std::string sessionId) {
  return withoutResult(executeCommand(std::move(sessionId), "cancel"));
}

platform::Future<Json> GoAgentRestService::executeSlashCommand(std::string sessionId, std::string input) {
  const Start start = now();
  const std::string url = sessionUrl(sessionId, "/slash-command");
  logInfo("Executing slash command", {{"sessionId", sessionId}, {"inputLength", utf16Length(input)}});
  // The time zone goes along so that the server can interpret times in the input as the user means
  // them. The input's length is logged above, before this line moves the text away.
  Json body = {{"input", std::move(input)}, {"timezone", resolveIanaTimezone()}};
  return recordedChatCall(
      postForObject(client_, url, std::move(body), "executeSlashCommand", "Failed to execute slash command: ", start),
      url, start);
}

platform::Future<std::vector<AgentSlashCommandSpec>> GoAgentRestService::listSlashCommands() {
  const std::string url = baseUrl() + "/slash-commands";
  return recordedChatCall(slashCommandsCall(client_, url), url, std::nullopt);
}

// Not recorded, since suggestionsCall never lets a failure out.
platform::Future<std::vector<std::string>> GoAgentRestService::getSuggestions(std::string sessionId) {
  return suggestionsCall(client_, sessionUrl(sessionId, "/suggestions"));
}

platform::Future<std::string> GoAgentRestService::getCompletion(std::string sessionId,
                                                                platform::CancellationToken abortTrigger,
                                                                std::string prefix, std::string suffix) {
  // Dumped to text here because postAbortable takes a finished body, unlike the other posts, which
  // take the Json value.
  const Json body = {{"prefix", std::move(prefix)}, {"suffix", std::move(suffix)}};
  return completionCall(client_, sessionUrl(sessionId, "/completion"), std::move(abortTrigger), body.dump());
}

// Telemetry: neither logged nor recorded, and its failures are ignored, so the caller need not
// handle the result.
platform::Future<void> GoAgentRestService::reportCompletionOutcome(std::string sessionId,
                                                                   CompletionOutcomeReport report) {
  Json body = {{"outcome", report.outcome}};
  if (report.reason) body["reason"] = *report.reason;
  body["prefixLength"] = report.prefixLength;
  body["suffixLength"] = report.suffixLength;
  body["completionLength"] = report.completionLength;
  body["acceptedLength"] = report.acceptedLength;
  body["latencyMs"] = report.latencyMs;
  body["fromCache"] = report.fromCache;
  if (!report.features.empty()) body["features"] = std::move(report.features);
  const std::string url = sessionUrl(sessionId, "/completion/telemetry");
  // Passes the default retry policy in place of kUnsentOnly, so this post is not held to the
  // stricter rule of the calls that change the session.
  return ignoringFailures(
      postForNothing(client_, url, std::move(body), "reportCompletionOutcome", "", now(), false, RetryConfig{}));
}

platform::Future<std::vector<AgentSessionTrigger>> GoAgentRestService::listTriggers(std::string sessionId) {
  return listTriggersCall(client_, sessionUrl(sessionId, "/triggers"));
}

platform::Future<AgentSessionTrigger> GoAgentRestService::createTrigger(std::string sessionId,
                                                                        AgentTriggerCreateRequest request) {
  // A fresh request id is made for each call of createTrigger and sits in the body, so retries
  // inside the client repeat the same id. Calling createTrigger again is a new request to the
  // server.
  const Json body = request.toJson(newRequestId());
  return triggerReply(client_->post(sessionUrl(sessionId, "/triggers"), body, "createAgentTrigger"),
                      "Failed to create trigger: ", "Adding the trigger was not confirmed");
}

platform::Future<AgentSessionTrigger> GoAgentRestService::updateTrigger(std::string sessionId, std::string triggerId,
                                                                        AgentTriggerUpdateRequest request) {
  // The trigger id is encoded separately, because sessionUrl leaves the tail alone; a "/" in it
  // would otherwise change the path.
  const std::string url = sessionUrl(sessionId, "/triggers/" + platform::encodePathSegment(triggerId));
  return triggerReply(client_->patch(url, request.toJson(), "updateAgentTrigger"),
                      "Failed to update trigger: ", "Saving the trigger was not confirmed");
}

platform::Future<void> GoAgentRestService::deleteTrigger(std::string sessionId, std::string triggerId) {
  return deleteTriggerCall(client_, sessionUrl(sessionId, "/triggers/" + platform::encodePathSegment(triggerId)));
}

// See deleteQueuedCall for the result: false is a normal answer, not an error.
platform::Future<bool> GoAgentRestService::deleteQueuedMessage(std::string sessionId, std::string queueId) {
  const Start start = now();
  const std::string url = sessionUrl(sessionId, "/queue/" + platform::encodePathSegment(queueId));
  logInfo("Dequeuing message", {{"sessionId", sessionId}, {"queueId", queueId}});
  return recordedChatCall(deleteQueuedCall(client_, url, start), url, start);
}

platform::Future<void> GoAgentRestService::rewindSession(std::string sessionId, std::string messageId) {
  const Start start = now();
  const std::string url = sessionUrl(sessionId, "/rewind");
  logInfo("Rewinding agent session", {{"sessionId", sessionId}, {"messageId", messageId}});
  // A rewind carries no request id and changes the session, so it keeps postForNothing's default
  // retry rule, kUnsentOnly.
  platform::Future<void> posting = postForNothing(client_, url, Json{{"fromMessageId", messageId}},
                                                  "rewindAgentSession", "Failed to rewind session: ", start, true);
  return recordedChatCall(
      loggedAfter(posting, "Agent session rewound", {{"sessionId", sessionId}, {"messageId", messageId}}, start), url,
      start);
}

platform::Future<void> GoAgentRestService::answerQuestion(std::string sessionId, std::string answer) {
  const Start start = now();
  const std::string url = sessionUrl(sessionId, "/answer");
  // Logs only the length of the answer, and before the next statement moves the text into the
  // body.
  logInfo("Answering agent question", {{"sessionId", sessionId}, {"answerLength", utf16Length(answer)}});
  platform::Future<void> posting = postForNothing(client_, url, Json{{"answer", std::move(answer)}},
                                                  "answerAgentQuestion", "Failed to answer question: ", start, true);
  return recordedChatCall(loggedAfter(posting, "Question answered", {{"sessionId", sessionId}}, start), url, start);
}

platform::Future<void> GoAgentRestService::resolvePermission(std::string sessionId, std::string decision,
                                                             std::string permissionId,
                                                             std::optional<std::string> rule) {
  const Start start = now();
  const std::string url = sessionUrl(sessionId, "/permission");
  logInfo("Resolving permission request",
          {{"sessionId", sessionId}, {"permissionId", permissionId}, {"decision", decision}});
  Json body = {{"id", permissionId}, {"decision", decision}};
  // An empty rule is treated like none and left out, so the server never receives a blank one.
  if (rule && !rule->empty()) body["rule"] = *rule;
  platform::Future<void> posting =
      postForNothing(client_, url, std::move(body), "resolvePermission", "Failed to resolve permission: ", start, true);
  return recordedChatCall(
      loggedAfter(posting, "Permission resolved", {{"permissionId", permissionId}, {"decision", decision}}, start), url,
      start);
}

platform::Future<void> GoAgentRestService::setAutoAnswer(std::string sessionId, bool enabled) {
  const std::string url = sessionUrl(sessionId, "/auto-answer");
  // Written without the API call line and without a duration; only the information line after
  // success shows the new setting.
  platform::Future<void> posting = postForNothing(client_, url, Json{{"enabled", enabled}}, "setAutoAnswer",
                                                  "Failed to set auto-answer: ", now(), false);
  return recordedChatCall(loggedAfter(posting, std::string("Auto-answer set to ") + (enabled ? "true" : "false"),
                                      {{"sessionId", sessionId}}, std::nullopt),
                          url, std::nullopt);
}

platform::Future<std::vector<PeerSession>> GoAgentRestService::listSessionsByAssessment(std::string assessmentId) {
  const Start start = now();
  const std::string url = baseUrl() + "/sessions/by-assessment/" + platform::encodePathSegment(assessmentId);
  return recordedChatCall(peerSessionsCall(client_, url, start), url, start);
}

// Takes the Ref by value: the coroutine is suspended while the client loads, and a reference to
// the provider callback's parameter could be gone by the time it resumes.
platform::Future<std::shared_ptr<GoAgentRestService>> loadGoAgentRestService(platform::Ref ref) {
  // Watching the client's provider, rather than reading it once, ties the service to it, so a
  // replaced client leads to a service built on the new one.
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  co_return std::make_shared<GoAgentRestService>(std::move(client));
}

// With autoDispose the service is released when nothing listens any more. It keeps no state of its
// own beyond the client, so building it again loses nothing.
const platform::FutureProvider<std::shared_ptr<GoAgentRestService>> goAgentRestServiceProvider =
    platform::FutureProvider<std::shared_ptr<GoAgentRestService>>("goAgentRestServiceProvider", [](platform::Ref& ref) {
      return loadGoAgentRestService(ref);
    }).autoDispose();

}  // namespace tessarel

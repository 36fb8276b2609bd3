/*
 * Both operations build an encoded endpoint, log the request and hand one coroutine a bundle of
 * strings that says what to post and which reply member to expect. That coroutine runs the
 * exchange as an inner future and waits until it has settled. It then returns the id, or reports
 * the failure to the central handler and throws it again. One start time serves the API call log,
 * the success log's duration and the error report. The coroutine owns its client pointer and
 * strings, so it never refers back to the service object.
 */
#include "app/services/api/snapshot_service.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/logging/log_utils.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

std::chrono::microseconds snapshotServiceSince(platform::Clock::TimePoint start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(platform::Clock::current().now() - start);
}

// The cast cuts off the fraction rather than rounding: 1999 microseconds give "1".
std::string wholeMillis(std::chrono::microseconds elapsed) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// `idKey` is the name looked up in the reply and `idProperty` the name the same id gets in the
// success log; for a restore they are "backupSnapshotUID" and "backupUid".
struct SnapshotCall {
  std::string endpoint;
  std::string operation;
  // The member of the reply's "data" that carries the id, and the failure of a reply without it.
  std::string idKey;
  std::string missingMessage;
  std::string missingCode;
  std::string successMessage;
  std::string idProperty;
  LogProperties properties;
};

platform::Future<std::string> postForId(std::shared_ptr<HttpClientWrapper> client, SnapshotCall call) {
  const platform::Clock::TimePoint start = platform::Clock::current().now();
  // The lambda captures nothing and takes all it needs as parameters. A coroutine keeps its
  // parameters in its own frame, while captures would stay in the closure, a temporary that is
  // gone after this statement. `call` is copied here, not moved, because the failure path below
  // still reads its endpoint.
  platform::Future<std::string> attempt = [](std::shared_ptr<HttpClientWrapper> client, SnapshotCall call,
                                             platform::Clock::TimePoint start) -> platform::Future<std::string> {
    platform::Future<HttpResponse> sending = client->post(call.endpoint, std::nullopt, call.operation);
    const HttpResponse response = co_await sending;
    const int status = response.statusCode();
    // Logged from the status alone, before the body is examined, so a 2xx reply without an id
    // appears here as a success and afterwards as a failure.
    LogUtils::logApiCall(call.endpoint, "POST", snapshotServiceSince(start), platform::isSuccessStatus(status), status);
    const Json reply = replyObject(response, "reply");
    const Json* data = readObject(reply, "data");
    const std::optional<std::string> id = data ? readString(*data, call.idKey) : std::nullopt;
    // No "data", no id in it and an empty id all end in this one error, so a caller never receives
    // an empty string as an id.
    if (!id || id->empty()) throw ApiError(call.missingMessage, call.missingCode);
    LogProperties properties = call.properties;
    properties.emplace_back(call.idProperty, *id);
    properties.emplace_back("duration", wholeMillis(snapshotServiceSince(start)));
    logInfo(call.successMessage, properties);
    co_return *id;
  }(std::move(client), call, start);
  // The failure arrives as a value instead of a throw. When it is null the attempt has finished
  // with a result, which get() then hands out.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  CentralizedErrorHandler::instance().handleApiError(call.endpoint, failure, std::nullopt, std::nullopt,
                                                     snapshotServiceSince(start));
  // The same exception goes on to the caller, with its type and code, such as the ApiError with
  // "RESTORE_ERROR".
  std::rethrow_exception(failure);
}

}  // namespace

SnapshotService::SnapshotService(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::string> SnapshotService::createSnapshot(const std::string& assessmentId) {
  // The singular "snapshot": listing and deleting use "snapshots".
  const std::string endpoint =
      goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + "/snapshot");
  logInfo("Creating assessment snapshot", {{"assessmentId", assessmentId}, {"endpoint", endpoint}});
  return postForId(client_, {.endpoint = endpoint,
                             .operation = "createSnapshot",
                             .idKey = "snapshotUID",
                             .missingMessage = "Snapshot creation returned no UID",
                             .missingCode = "SNAPSHOT_CREATION_ERROR",
                             .successMessage = "Assessment snapshot created successfully",
                             .idProperty = "snapshotUid",
                             .properties = {{"assessmentId", assessmentId}}});
}

platform::Future<std::string> SnapshotService::restoreFromSnapshot(const std::string& assessmentId,
                                                                   const std::string& snapshotId) {
  // Each id is encoded by itself, so the slashes written here are the only ones that separate path
  // segments.
  const std::string endpoint = goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) +
                                        "/restore/" + platform::encodePathSegment(snapshotId));
  logInfo("Restoring assessment from snapshot",
          {{"assessmentId", assessmentId}, {"snapshotId", snapshotId}, {"endpoint", endpoint}});
  // The id returned is the backup's, not the `snapshotId` passed in; the success log carries both.
  return postForId(client_, {.endpoint = endpoint,
                             .operation = "restoreFromSnapshot",
                             .idKey = "backupSnapshotUID",
                             .missingMessage = "Restore returned no backup UID",
                             .missingCode = "RESTORE_ERROR",
                             .successMessage = "Assessment restored from snapshot successfully",
                             .idProperty = "backupUid",
                             .properties = {{"assessmentId", assessmentId}, {"snapshotId", snapshotId}}});
}

}  // namespace tessarel

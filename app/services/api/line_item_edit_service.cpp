/*
 * Sends a list of line item edits as one PUT and gives back the items of the reply. The edits
 * first pass the pricing check; then an inner coroutine sends, logs and decodes, while batchEdit
 * waits for its outcome and either returns the value or reports the failure and throws it again.
 * One start time serves both the log entry and the error report. The work runs in a free function
 * with its own share of the client.
 */
#include "app/services/api/line_item_edit_service.h"

#include <chrono>
#include <exception>
#include <string>

#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/logging/log_utils.h"
#include "shared/src/models/line_item_pricing.h"

namespace tessarel {

namespace {

std::chrono::microseconds lineItemEditServiceSince(platform::Clock::TimePoint start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(platform::Clock::current().now() - start);
}

std::vector<Json> editedItems(const HttpResponse& response) {
  const std::optional<Json> reply = response.json();
  if (!reply || !reply->is_object()) return {};
  const Json* items = readArray(*reply, "items");
  if (!items) return {};
  // Each element is checked where the caller reads it, so one that is no object fails there, not here.
  return std::vector<Json>(items->begin(), items->end());
}

// A number under `key` of the edit, else none: a value of another type is the backend's to refuse.
std::optional<double> numberUnder(const Json& edit, std::string_view key) {
  // Example: {"margin": 12} gives 12.0, while {"margin": "12"} and an edit without the key both
  // give none.
  const Json* value = findValue(edit, key);
  return value && value->is_number() ? asDouble(*value, key) : std::nullopt;
}

platform::Future<std::vector<Json>> batchEdit(std::shared_ptr<HttpClientWrapper> client, std::vector<Json> edits) {
  // A user's margin or discount outside its bounds is refused before anything is sent.
  for (const Json& edit : edits) checkUserPricing(numberUnder(edit, "margin"), numberUnder(edit, "discount"));
  // An edit that fails the pricing check has thrown before this point, so it reaches the caller
  // through the future without a log entry or a call of the error handler below.
  const platform::Clock::TimePoint start = platform::Clock::current().now();
  const std::string endpoint = goApiUrl("/go-api/line-items/batch-edit");
  // The lambda captures nothing on purpose: parameters are copied into the coroutine's frame,
  // while captures would stay in the lambda object, a temporary that is gone after this statement
  // although the coroutine still runs.
  platform::Future<std::vector<Json>> attempt = [](std::shared_ptr<HttpClientWrapper> client, std::vector<Json> edits,
                                                   platform::Clock::TimePoint start,
                                                   std::string endpoint) -> platform::Future<std::vector<Json>> {
    Json body = Json::object();
    body["items"] = edits;
    platform::Future<HttpResponse> sending = client->put(endpoint, "batchEditLineItems", Json(body.dump()));
    const HttpResponse response = co_await sending;
    const int status = response.statusCode();
    // Reached only once there is a response; a failed sending throws at the co_await above.
    // Logging comes before decoding, so a reply whose "items" are no list is still logged with its
    // status before it fails the call.
    LogUtils::logApiCall(endpoint, "PUT", lineItemEditServiceSince(start), platform::isSuccessStatus(status), status);
    co_return editedItems(response);
  }(client, edits, start, endpoint);
  // Gives the failure as a value instead of throwing it, so the success path can still take the
  // result out of `attempt` and the report below needs no catch block.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  CentralizedErrorHandler::instance().handleApiError(endpoint, failure, std::nullopt, std::nullopt,
                                                     lineItemEditServiceSince(start));
  std::rethrow_exception(failure);
}

}  // namespace

LineItemEditService::LineItemEditService(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<Json>> LineItemEditService::batchEditLineItems(std::vector<Json> edits) {
  return batchEdit(client_, std::move(edits));
}

}  // namespace tessarel

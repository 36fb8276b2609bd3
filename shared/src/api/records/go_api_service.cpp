/*
 * Runs the address search as one GET and surrounds it with timing, logs and failure reporting. The
 * request and its decoding form an inner coroutine, while the outer one waits for it, returns its
 * list or reports the failure and throws it again. Both measure from the same start time, so the
 * durations in the logs and in the error report are comparable.
 */
#include "shared/src/api/records/go_api_service.h"

#include <chrono>
#include <exception>

#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/logging/log_utils.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/address.h"

namespace tessarel {
namespace {

// Reads the same platform::Clock::current() that supplied the start time, so the two can be
// subtracted.
std::chrono::microseconds elapsedSince(platform::Clock::TimePoint start) {
  return std::chrono::duration_cast<std::chrono::microseconds>(platform::Clock::current().now() - start);
}

platform::Future<std::vector<std::shared_ptr<Address>>> search(std::shared_ptr<HttpClientWrapper> client,
                                                               std::string query) {
  const platform::Clock::TimePoint start = platform::Clock::current().now();
  const std::string endpoint = GoApiService::addressSearchUrl(query);
  logInfo(kAddressSearchStartedLog, {{"query", query}, {"endpoint", endpoint}});
  // The inner coroutine takes everything as parameters, not captures: parameters are kept in its
  // frame, whereas captures would die with the temporary lambda at the end of this statement. The
  // endpoint is copied, since the failure report below still needs it.
  platform::Future<std::vector<std::shared_ptr<Address>>> attempt =
      [](std::shared_ptr<HttpClientWrapper> client, std::string query, platform::Clock::TimePoint start,
         std::string endpoint) -> platform::Future<std::vector<std::shared_ptr<Address>>> {
    platform::Future<HttpResponse> sending = client->get(endpoint, "addressSearch");
    const HttpResponse response = co_await sending;
    const int status = response.statusCode();
    // Logged before the body is read, so an answer that then fails to decode still leaves its
    // status in the log.
    LogUtils::logApiCall(endpoint, "GET", elapsedSince(start), platform::isSuccessStatus(status), status);
    const Json reply = replyObject(response, "reply");
    const Json* addresses = readArray(reply, "addresses");
    std::vector<std::shared_ptr<Address>> found =
        addresses ? decodeStrictList<Address>(*addresses, "addresses") : std::vector<std::shared_ptr<Address>>();
    // duration_cast drops the fraction: 1999 microseconds are logged as "1".
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(elapsedSince(start));
    logInfo(kAddressSearchCompletedLog, {{"query", query},
                                         {"resultCount", std::to_string(found.size())},
                                         {"duration", std::to_string(elapsed.count())}});
    co_return found;
  }(std::move(client), std::move(query), start, endpoint);
  // Asks for a cancellation to be returned like other failures, so it too reaches the handler and
  // is then rethrown.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  CentralizedErrorHandler::instance().handleApiError(endpoint, failure, std::nullopt, std::nullopt,
                                                     elapsedSince(start));
  std::rethrow_exception(failure);
}

}  // namespace

GoApiService::GoApiService(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

std::string GoApiService::addressSearchUrl(const std::string& query) {
  return goApiUrl("/go-api/addresses/search?q=" + platform::encodeQueryValue(query));
}

platform::Future<std::vector<std::shared_ptr<Address>>> GoApiService::addressSearch(std::string query) {
  return search(client_, std::move(query));
}

}  // namespace tessarel

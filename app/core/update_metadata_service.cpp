/*
 * Downloads the update feed and parses it into channels. Failures of the request, the status, the
 * JSON or the shape of the root are logged with the feed's URL and become an empty result, while
 * cancellation is passed on to the caller.
 */
#include "app/core/update_metadata_service.h"

#include "platform/async/cancellation.h"
#include "platform/http/http_transport.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

// Takes its arguments by value: the coroutine keeps its own copies, so a fetch under way does not
// depend on the service object still existing.
platform::Future<std::optional<UpdateMetadataFeed>> fetch(std::shared_ptr<platform::HttpTransport> transport,
                                                          std::string feedUrl, UpdateUrlHosts hosts) {
  platform::HttpRawResponse response;
  try {
    platform::HttpRequest request{.url = feedUrl, .maxBodyBytes = UpdateMetadataService::kMaxFeedBytes};
    platform::Future<platform::HttpRawResponse> sending = transport->send(
        std::move(request), UpdateMetadataService::kTimeLimit, platform::HttpTimeLimitScope::wholeResponse);
    response = co_await sending;
  } catch (const platform::CancelledError&) {
    // Cancellation is not a failed fetch, so it is neither logged nor turned into none.
    throw;
  } catch (...) {
    logWarning(kFeedFetchFailedLog + describeException(std::current_exception()).text, {{"feedUrl", feedUrl}});
    co_return std::nullopt;
  }
  if (!platform::isSuccessStatus(response.statusCode)) {
    logWarning(kFeedStatusLog, {{"statusCode", std::to_string(response.statusCode)}, {"feedUrl", feedUrl}});
    co_return std::nullopt;
  }
  Json root;
  try {
    root = parseJson(response.body);
  } catch (const FormatError& error) {
    logWarning(kFeedUnreadableLog + std::string(error.what()), {{"feedUrl", feedUrl}});
    co_return std::nullopt;
  }
  if (!root.is_object()) {
    logWarning(kFeedNotAnObjectLog, {{"feedUrl", feedUrl}});
    co_return std::nullopt;
  }
  // An object without a usable channel still gives a feed, an empty one; none is kept for
  // failures.
  co_return UpdateMetadataFeed::fromJson(root, hosts);
}

}  // namespace

UpdateMetadataService::UpdateMetadataService(std::shared_ptr<platform::HttpTransport> transport, std::string feedUrl,
                                             UpdateUrlHosts hosts)
    : transport_(std::move(transport)), feedUrl_(std::move(feedUrl)), hosts_(std::move(hosts)) {}

platform::Future<std::optional<UpdateMetadataFeed>> UpdateMetadataService::fetchFeed() {
  return fetch(transport_, feedUrl_, hosts_);
}

}  // namespace tessarel

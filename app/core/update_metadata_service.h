#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "app/core/update_metadata.h"
#include "platform/async/future.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kFeedFetchFailedLog = "Update metadata fetch failed: ";
inline constexpr const char* kFeedStatusLog = "Update metadata fetch returned non-200 status";
inline constexpr const char* kFeedUnreadableLog = "Update metadata feed JSON parse failed: ";
inline constexpr const char* kFeedNotAnObjectLog = "Update metadata feed root is not a JSON object";

namespace platform {
class HttpTransport;
}

// Fetches the update feed with a plain client: no bearer token and no other header, one attempt. Main loop only;
// the transport is shared with the provider that closes it.
class UpdateMetadataService {
 public:
  static constexpr std::chrono::seconds kTimeLimit{30};
  // A real feed is a few kilobytes.
  static constexpr std::size_t kMaxFeedBytes = 256 * 1024;

  UpdateMetadataService(std::shared_ptr<platform::HttpTransport> transport, std::string feedUrl,
                        UpdateUrlHosts hosts = UpdateUrlHosts::current());

  [[nodiscard]] const std::string& feedUrl() const { return feedUrl_; }

  // The feed, or none after logging a warning (a failed request, a status outside 2xx, bad JSON, a root that is
  // no object). Never fails.
  [[nodiscard]] platform::Future<std::optional<UpdateMetadataFeed>> fetchFeed();

 private:
  std::shared_ptr<platform::HttpTransport> transport_;
  std::string feedUrl_;
  UpdateUrlHosts hosts_;
};

}  // namespace tessarel

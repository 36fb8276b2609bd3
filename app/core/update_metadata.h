#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// How a channel's release is delivered.
enum class UpdateDistribution { direct, playstore, appstore };
// Where the notice runs; this build always runs as linux.
enum class UpdateTargetPlatform { ios, macos, linux, web };
enum class UpdateRequirement { none, optional, required };

[[nodiscard]] const char* updateTargetPlatformName(UpdateTargetPlatform platform);

// "direct", "playstore" or "appstore" in any case, around white space; none for any other value or a non-text.
[[nodiscard]] std::optional<UpdateDistribution> parseUpdateDistribution(const Json& value);

// The hosts a feed's URLs may point at: the trusted hosts of the deployment for download pages, and the exact web
// hosts of the two stores.
struct UpdateUrlHosts {
  std::vector<std::string> trusted;
  std::string appStore = "apps.apple.com";
  std::string playStore = "play.google.com";

  // The trusted hosts of the deployment in use.
  [[nodiscard]] static UpdateUrlHosts current();
};

// The text when it is an https URL with a host, no user information and, lower-cased, exactly one of `hosts`;
// otherwise none.
[[nodiscard]] std::optional<std::string> secureUrlOnHosts(const std::string& text,
                                                          const std::vector<std::string>& hosts);

struct UpdateStoreUrls {
  std::optional<std::string> ios;
  std::optional<std::string> macos;

  // Both none when `value` is no object; a member on another host than the App Store's is none.
  [[nodiscard]] static UpdateStoreUrls fromJson(const Json* value, const UpdateUrlHosts& hosts);
};

struct UpdateDecision {
  UpdateRequirement requirement = UpdateRequirement::none;
  // Both none when the requirement is none.
  std::optional<std::string> destinationUrl;
  std::optional<std::string> fallbackUrl;
};

// One channel of the update feed. Unusable members (bad URLs, empty texts, bad dates) are dropped one by one.
struct UpdateChannelMetadata {
  UpdateDistribution distribution = UpdateDistribution::direct;
  bool releaseAvailable = true;
  std::optional<DateTime> availableAt;
  std::optional<std::string> latestVersion;
  std::optional<std::string> minimumVersion;
  std::optional<std::string> downloadUrl;
  std::optional<std::string> storeUrl;
  std::optional<std::string> fallbackUrl;
  UpdateStoreUrls storeUrls;
  std::optional<std::string> message;
  std::optional<std::string> releaseNotes;

  // None when neither "distribution" nor the channel's name gives a distribution.
  [[nodiscard]] static std::optional<UpdateChannelMetadata> fromJson(const std::string& name, const Json& object,
                                                                     const UpdateUrlHosts& hosts);

  [[nodiscard]] bool isAvailableAt(const DateTime& now) const;
  [[nodiscard]] std::optional<std::string> destinationUrlFor(UpdateTargetPlatform platform) const;
  // The fallback, when the distribution's own destination exists and differs from it.
  [[nodiscard]] std::optional<std::string> fallbackDestinationUrlFor(UpdateTargetPlatform platform) const;
  // Throws std::out_of_range for a version segment too large for 64 bits.
  [[nodiscard]] UpdateDecision evaluate(const std::string& installedVersion, const DateTime& now,
                                        UpdateTargetPlatform platform) const;
};

// The channels of the feed in document order.
class UpdateMetadataFeed {
 public:
  // The root's "channels" object when it has one, else the root itself; members that are no object are ignored.
  [[nodiscard]] static UpdateMetadataFeed fromJson(const Json& root, const UpdateUrlHosts& hosts);

  [[nodiscard]] const UpdateChannelMetadata* channel(const std::string& name) const;
  [[nodiscard]] const std::vector<std::pair<std::string, UpdateChannelMetadata>>& channels() const { return channels_; }

 private:
  std::vector<std::pair<std::string, UpdateChannelMetadata>> channels_;
};

}  // namespace tessarel

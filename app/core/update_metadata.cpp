/*
 * Turns the JSON of an update feed into channels and decides whether an installed version needs an
 * update. Parsing drops unusable members instead of failing, so a channel may lack versions, dates
 * or URLs. evaluate then asks in turn whether the release is out, whether there is a page to send
 * the user to, and how the installed version compares. URLs pass secureUrlOnHosts while the feed
 * is read, so the later steps choose among addresses that have already been checked.
 */
#include "app/core/update_metadata.h"

#include <glib.h>

#include <algorithm>

#include "app/core/update_version.h"
#include "shared/src/config/config.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// A member's trimmed text; none when absent, no text or empty after trimming.
std::optional<std::string> textOf(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  // A number such as 2 is treated like an absent member; a version has to be given as text.
  if (!value || !value->is_string()) return std::nullopt;
  const std::string& whole = value->get_ref<const std::string&>();
  const std::string_view text = trimText(whole);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> urlOf(const Json& object, std::string_view key, const std::vector<std::string>& hosts) {
  const std::optional<std::string> text = textOf(object, key);
  return text ? secureUrlOnHosts(*text, hosts) : std::nullopt;
}

bool releaseAvailableOf(const Json& object) {
  const Json* value = findValue(object, "releaseAvailable");
  if (!value) return true;
  // An absent member means available, but one that is present must be the boolean true: the text
  // "true" holds the release back.
  return value->is_boolean() && value->get<bool>();
}

std::optional<DateTime> availableAtOf(const Json& object) {
  const std::optional<std::string> text = textOf(object, "availableAt");
  if (!text) return std::nullopt;
  try {
    return DateTime::parse(*text);
  } catch (const DateFormatError&) {
    // An unreadable date counts as no date, and isAvailableAt then sets no time limit.
    return std::nullopt;
  }
}

}  // namespace

const char* updateTargetPlatformName(UpdateTargetPlatform platform) {
  switch (platform) {
    case UpdateTargetPlatform::ios:
      return "ios";
    case UpdateTargetPlatform::macos:
      return "macos";
    case UpdateTargetPlatform::linux:
      return "linux";
    case UpdateTargetPlatform::web:
      return "web";
  }
  // Reached only by a value outside the enumeration; the switch covers the four named ones.
  return "linux";
}

std::optional<UpdateDistribution> parseUpdateDistribution(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  // For example " PlayStore " becomes "playstore" before the comparison.
  const std::string text = lowerCaseAscii(std::string(trimText(value.get_ref<const std::string&>())));
  if (text == "direct") return UpdateDistribution::direct;
  if (text == "playstore") return UpdateDistribution::playstore;
  if (text == "appstore") return UpdateDistribution::appstore;
  return std::nullopt;
}

UpdateUrlHosts UpdateUrlHosts::current() { return UpdateUrlHosts{.trusted = Config::updateTrustedHosts()}; }

std::optional<std::string> secureUrlOnHosts(const std::string& text, const std::vector<std::string>& hosts) {
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return std::nullopt;
  // The getters return pointers into the parsed URI, so scheme and host are copied and the user
  // information is tested before the unref below frees them.
  const std::string scheme = lowerCaseAscii(g_uri_get_scheme(uri));
  const char* host = g_uri_get_host(uri);
  const std::string hostName = host ? lowerCaseAscii(host) : std::string();
  const bool hasUserInfo = g_uri_get_userinfo(uri) != nullptr;
  g_uri_unref(uri);
  if (scheme != "https" || hostName.empty() || hasUserInfo) return std::nullopt;
  // Whole host names are compared: a list holding "apple.com" does not admit "apps.apple.com".
  const bool listed = std::any_of(hosts.begin(), hosts.end(),
                                  [&hostName](const std::string& each) { return lowerCaseAscii(each) == hostName; });
  if (!listed) return std::nullopt;
  return text;
}

UpdateStoreUrls UpdateStoreUrls::fromJson(const Json* value, const UpdateUrlHosts& hosts) {
  if (!value || !value->is_object()) return {};
  // Each member is checked against a list of one host, the App Store's, so the trusted hosts of
  // the deployment do not count here.
  return UpdateStoreUrls{.ios = urlOf(*value, "ios", {hosts.appStore}),
                         .macos = urlOf(*value, "macos", {hosts.appStore})};
}

std::optional<UpdateChannelMetadata> UpdateChannelMetadata::fromJson(const std::string& name, const Json& object,
                                                                     const UpdateUrlHosts& hosts) {
  std::optional<UpdateDistribution> distribution;
  if (const Json* given = findValue(object, "distribution")) distribution = parseUpdateDistribution(*given);
  // The name steps in when the member is absent and also when it is unusable: a channel named
  // "direct" whose "distribution" is "other" is read as direct.
  if (!distribution) distribution = parseUpdateDistribution(Json(name));
  if (!distribution) return std::nullopt;

  UpdateChannelMetadata channel;
  channel.distribution = *distribution;
  channel.releaseAvailable = releaseAvailableOf(object);
  channel.availableAt = availableAtOf(object);
  channel.latestVersion = textOf(object, "latestVersion");
  // The first key with usable text wins. An empty "minimumVersion" beside a "minVersion" of "2.0"
  // gives 2.0.
  for (const char* key : {"minimumVersion", "minimumSupportedVersion", "minVersion"}) {
    channel.minimumVersion = textOf(object, key);
    if (channel.minimumVersion) break;
  }
  channel.downloadUrl = urlOf(object, "downloadUrl", hosts.trusted);
  channel.storeUrl = urlOf(object, "storeUrl", {hosts.playStore});
  channel.fallbackUrl = urlOf(object, "fallbackUrl", hosts.trusted);
  channel.storeUrls = UpdateStoreUrls::fromJson(findValue(object, "storeUrls"), hosts);
  channel.message = textOf(object, "message");
  channel.releaseNotes = textOf(object, "releaseNotes");
  return channel;
}

bool UpdateChannelMetadata::isAvailableAt(const DateTime& now) const {
  if (!releaseAvailable) return false;
  // The bound is inclusive: a release dated exactly now is available. Without a date it is
  // available at once.
  return !availableAt || availableAt->microsecondsSinceEpoch() <= now.microsecondsSinceEpoch();
}

// Picks the URL that belongs to the distribution and falls back to fallbackUrl when there is none.
// An appstore channel on linux or web has no URL of its own, so there the fallback is the only
// destination.
std::optional<std::string> UpdateChannelMetadata::destinationUrlFor(UpdateTargetPlatform platform) const {
  std::optional<std::string> own;
  switch (distribution) {
    case UpdateDistribution::direct:
      own = downloadUrl;
      break;
    case UpdateDistribution::playstore:
      own = storeUrl;
      break;
    case UpdateDistribution::appstore:
      if (platform == UpdateTargetPlatform::ios) own = storeUrls.ios;
      if (platform == UpdateTargetPlatform::macos) own = storeUrls.macos;
      break;
  }
  return own ? own : fallbackUrl;
}

std::optional<std::string> UpdateChannelMetadata::fallbackDestinationUrlFor(UpdateTargetPlatform platform) const {
  const std::optional<std::string> destination = destinationUrlFor(platform);
  // The destination is the distribution's own exactly when it is not the fallback standing in.
  if (!fallbackUrl || !destination || destination == fallbackUrl) return std::nullopt;
  return fallbackUrl;
}

UpdateDecision UpdateChannelMetadata::evaluate(const std::string& installedVersion, const DateTime& now,
                                               UpdateTargetPlatform platform) const {
  if (!isAvailableAt(now)) return {};
  const std::optional<std::string> destination = destinationUrlFor(platform);
  // Without a page to open there is no update to offer, even when the installed version is below
  // the minimum.
  if (!destination) return {};
  UpdateRequirement requirement = UpdateRequirement::none;
  // The minimum is tested first so that it outranks the latest version. With minimum 1.5 and
  // latest 2.0, an installed 1.0 gives required, 1.6 gives optional and 2.0 gives none.
  if (minimumVersion && isVersionNewer(*minimumVersion, installedVersion)) {
    requirement = UpdateRequirement::required;
  } else if (latestVersion && isVersionNewer(*latestVersion, installedVersion)) {
    requirement = UpdateRequirement::optional;
  }
  if (requirement == UpdateRequirement::none) return {};
  return UpdateDecision{
      .requirement = requirement, .destinationUrl = destination, .fallbackUrl = fallbackDestinationUrlFor(platform)};
}

UpdateMetadataFeed UpdateMetadataFeed::fromJson(const Json& root, const UpdateUrlHosts& hosts) {
  const Json* channels = findValue(root, "channels");
  // Channels may stand directly in the root. Plain values beside them, such as a number, are then
  // skipped by the loop below.
  const Json& map = channels && channels->is_object() ? *channels : root;
  UpdateMetadataFeed feed;
  if (!map.is_object()) return feed;
  for (const auto& [name, value] : map.items()) {
    if (!value.is_object()) continue;
    // A channel without a recognisable distribution is left out, and the others are still read.
    if (std::optional<UpdateChannelMetadata> channel = UpdateChannelMetadata::fromJson(name, value, hosts)) {
      feed.channels_.emplace_back(name, std::move(*channel));
    }
  }
  return feed;
}

// The pointer leads into this feed's own vector, so the feed must outlive its use. Null means that
// the feed has no usable channel of that exact name.
const UpdateChannelMetadata* UpdateMetadataFeed::channel(const std::string& name) const {
  for (const auto& [each, metadata] : channels_) {
    if (each == name) return &metadata;
  }
  return nullptr;
}

}  // namespace tessarel

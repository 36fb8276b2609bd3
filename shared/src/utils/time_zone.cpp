/*
 * Names the device's time zone by trying its sources in a fixed order, where the first to give a
 * name wins. The environment and the link are both held to isValidZoneName, so a value that fails
 * falls through to the next source. The offset comes last because it cannot fail that way, though
 * it tells nothing about daylight saving rules.
 */
#include "shared/src/utils/time_zone.h"
#include "shared/src/utils/trim_text.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>

namespace tessarel {

namespace {

std::optional<std::string> zoneFromEnvironment() {
  const char* value = std::getenv("TZ");
  if (!value) return std::nullopt;
  std::string_view text = trimText(value);
  // The ":" goes first, so that ":/usr/share/zoneinfo/Europe/Paris" still reaches the path case
  // below.
  if (text.starts_with(':')) text.remove_prefix(1);
  if (text.starts_with('/')) return zoneNameFromPath(text);
  // A rule such as "EST5EDT" holds no "/" and is turned down here, which leaves the choice to the
  // link.
  if (isValidZoneName(text)) return std::string(text);
  return std::nullopt;
}

std::optional<std::string> zoneFromLocaltimeLink() {
  // A regular file resolves to itself, which names no zone.
  std::error_code error;
  const auto target = std::filesystem::canonical("/etc/localtime", error);
  if (error) return std::nullopt;
  return zoneNameFromPath(target.string());
}

// The offset in force at this moment, daylight saving included, so the result may differ between
// summer and winter.
std::chrono::seconds currentUtcOffset() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

std::string resolveIanaTimezone() {
  if (auto zone = zoneFromEnvironment()) return std::move(*zone);
  if (auto zone = zoneFromLocaltimeLink()) return std::move(*zone);
  return utcOffsetSpec(currentUtcOffset());
}

std::optional<std::string> zoneNameFromPath(std::string_view path) {
  constexpr std::string_view kMarker = "zoneinfo/";
  const auto found = path.rfind(kMarker);
  if (found == std::string_view::npos) return std::nullopt;
  std::string_view name = path.substr(found + kMarker.size());
  if (name.starts_with("posix/")) {
    // Six is the length of either prefix: "posix/Europe/Paris" becomes "Europe/Paris".
    name.remove_prefix(6);
  } else if (name.starts_with("right/")) {
    name.remove_prefix(6);
  }
  if (!isValidZoneName(name)) return std::nullopt;
  return std::string(name);
}

bool isValidZoneName(std::string_view name) {
  static const std::regex kPattern("^[A-Za-z][A-Za-z0-9+_-]*(?:/[A-Za-z0-9+_-]+)*$");
  if (name.empty() || !std::regex_match(name.begin(), name.end(), kPattern)) return false;
  return name.find('/') != std::string_view::npos || name == "UTC" || name == "GMT";
}

std::string utcOffsetSpec(std::chrono::seconds offset) {
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(offset).count();
  // The sign is printed apart, so both fields need the magnitude: -5400 seconds are -90 minutes
  // and give "UTC-01:30".
  const auto magnitude = minutes < 0 ? -minutes : minutes;
  char text[32];
  std::snprintf(text, sizeof text, "UTC%c%02lld:%02lld", minutes < 0 ? '-' : '+',
                static_cast<long long>(magnitude / 60), static_cast<long long>(magnitude % 60));
  return text;
}

}  // namespace tessarel

#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::platform {

// A location (path and query, as the router navigates to it) taken apart. A fragment is dropped.
struct Location {
  // The path as given; "/" when empty.
  std::string path;
  // The raw query, without "?".
  std::string query;
  // The path's non-empty segments, still encoded.
  std::vector<std::string> segments;
  // Decoded as a form; of a repeated key the last one.
  std::map<std::string, std::string> queryParameters;

  [[nodiscard]] static Location parse(std::string_view location);
};

// A percent-encoded path segment decoded; a malformed escape leaves the segment as it is.
[[nodiscard]] std::string decodePathSegment(std::string_view segment);

// The first application argument that is a path ("/analytics", "/s/<ref>"); none when no argument is. "//host" is
// no path of this application.
[[nodiscard]] std::optional<std::string> startLocationArgument(const std::vector<std::string>& arguments);

// Makes `location` the one the platform reports at launch, ahead of the environment's. Called once, at start.
void setLaunchLocation(std::string location);

// The location the platform reports at launch: the one set from the command line, else TESSAREL_START_LOCATION when
// it holds a path ("/..."), else "/".
[[nodiscard]] std::string launchLocation();

}  // namespace tessarel::platform

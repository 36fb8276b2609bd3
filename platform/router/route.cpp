/*
 * Looks up a navigation's path and query parameters by name, returning no value for an absent
 * name, so a caller can tell a missing parameter from an empty one.
 */
#include "platform/router/route.h"

namespace tessarel::platform {
namespace {

std::optional<std::string> lookUp(const std::map<std::string, std::string>& values, const std::string& name) {
  const auto found = values.find(name);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

}  // namespace

std::optional<std::string> RouteState::pathParameter(const std::string& name) const {
  return lookUp(pathParameters, name);
}

std::optional<std::string> RouteState::queryParameter(const std::string& name) const {
  return lookUp(queryParameters, name);
}

}  // namespace tessarel::platform

#include "app/router/pending_deep_link_notifier.h"

namespace tessarel {

bool PendingDeepLinkNotifier::isInternalShareLocation(const std::string& location) {
  return location.starts_with("/s/") && location.find("//") == std::string::npos;
}

std::optional<std::string> PendingDeepLinkNotifier::consume() {
  std::optional<std::string> stored = state();
  if (!stored) return std::nullopt;
  setState(std::nullopt);
  if (!isInternalShareLocation(*stored)) return std::nullopt;
  return stored;
}

}  // namespace tessarel

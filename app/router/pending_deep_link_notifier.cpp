#include "app/router/pending_deep_link_notifier.h"

#include "app/core/route_paths.h"

namespace tessarel {

bool PendingDeepLinkNotifier::isInternalLocation(const std::string& location) {
  return location.starts_with('/') && location.find("//") == std::string::npos &&
         location.find('\\') == std::string::npos;
}

bool PendingDeepLinkNotifier::isInternalShareLocation(const std::string& location) {
  return location.starts_with(kShareLocationPrefix) && isInternalLocation(location);
}

std::optional<std::string> PendingDeepLinkNotifier::consume() {
  std::optional<std::string> stored = state();
  if (!stored) return std::nullopt;
  const bool fromStart = fromStart_;
  fromStart_ = false;
  setState(std::nullopt);
  if (!(fromStart ? isInternalLocation(*stored) : isInternalShareLocation(*stored))) return std::nullopt;
  return stored;
}

const platform::NotifierProvider<PendingDeepLinkNotifier> pendingDeepLinkProvider =
    platform::NotifierProvider<PendingDeepLinkNotifier>("pendingDeepLinkProvider").forApplication();

}  // namespace tessarel

#pragma once

#include <optional>
#include <string>

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace tessarel {

// The share link a signed-out user opened, kept in memory for the landing after sign-in. A later store replaces an
// earlier one. Kept for the life of the process.
class PendingDeepLinkNotifier : public platform::Notifier<std::optional<std::string>> {
 public:
  [[nodiscard]] std::optional<std::string> build() override { return std::nullopt; }

  void store(std::string location) {
    fromStart_ = false;
    setState(std::move(location));
  }
  // The location the application was started at, for the landing after sign-in like a share link.
  void storeStartLocation(std::string location) {
    fromStart_ = true;
    setState(std::move(location));
  }
  // The stored location, cleared; none when nothing is stored or when it is not an internal share path (a start
  // location: an internal path). A scheme or "//" would lead the landing out of the application.
  [[nodiscard]] std::optional<std::string> consume();

  [[nodiscard]] static bool isInternalShareLocation(const std::string& location);
  [[nodiscard]] static bool isInternalLocation(const std::string& location);

 private:
  bool fromStart_ = false;
};

extern const platform::NotifierProvider<PendingDeepLinkNotifier> pendingDeepLinkProvider;

}  // namespace tessarel

#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/share_link_mode.h"

namespace tessarel {

// The link to the shared thing, restricted to people with access or public. A callback that yields none (or an
// empty text) has no link to give.
struct ShareLinkSection {
  bool canChangeMode = false;
  ShareLinkMode initialMode = ShareLinkMode::restricted;
  std::function<platform::Future<ShareLinkMode>()> loadMode;
  std::function<platform::Future<std::optional<std::string>>()> loadPublicUrl;
  std::function<platform::Future<std::optional<std::string>>()> restrictedUrl;
  std::function<platform::Future<std::optional<std::string>>()> createPublicLink;
  std::function<platform::Future<void>()> revokePublicLink;
  std::string restrictedHelpText;
  std::string publicHelpText;
};

struct ShareEmailSection {
  std::function<platform::Future<void>(std::string address, std::string message, ShareLinkMode mode)> send;
};

}  // namespace tessarel

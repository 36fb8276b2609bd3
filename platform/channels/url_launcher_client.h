#pragma once

#include <string>

#include "platform/async/future.h"
#include "platform/channels/plugin_channel.h"

namespace tessarel::platform {

// The typed client of the URL launcher plugin ("tessarel/url_launcher"): opens web and mail addresses in the
// user's own applications. The plugin refuses every other scheme ("invalid_url") and reports a desktop that could
// not open the address ("launch_failed"); both arrive as PluginChannelError. Main loop only; the transport must
// outlive the client.
class UrlLauncherClient {
 public:
  static constexpr const char* kChannel = "tessarel/url_launcher";

  explicit UrlLauncherClient(ChannelTransport& transport);

  [[nodiscard]] Future<void> launch(std::string url);

 private:
  PluginChannel channel_;
};

}  // namespace tessarel::platform

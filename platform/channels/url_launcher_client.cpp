/*
 * Sends a "launch" call over the plugin channel and returns a future that completes without a
 * value once resultOf has gone through the reply.
 */
#include "platform/channels/url_launcher_client.h"

namespace tessarel::platform {
namespace {

Future<void> succeeded(Future<engine::MethodResponse> answer) {
  engine::MethodResponse response = co_await answer;
  (void)PluginChannel::resultOf(response);
}

}  // namespace

UrlLauncherClient::UrlLauncherClient(ChannelTransport& transport) : channel_(transport, kChannel) {}

Future<void> UrlLauncherClient::launch(std::string url) {
  return succeeded(channel_.invoke("launch", nlohmann::json{{"url", std::move(url)}}));
}

}  // namespace tessarel::platform

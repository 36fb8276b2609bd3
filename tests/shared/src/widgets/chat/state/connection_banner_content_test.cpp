#include "shared/src/widgets/chat/state/connection_banner_content.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

using Kind = ConnectionBannerContent::Kind;

TEST(ConnectionBannerContentTest, EachStreamStatusHasItsStripAndItsDefaultWording) {
  struct Case {
    SseConnectionStatus status;
    std::optional<std::string> message;
    ConnectionBannerContent content;
  };
  const Case cases[] = {
      {SseConnectionStatus::connected, "ignored", {}},
      {SseConnectionStatus::connecting, std::nullopt, {Kind::progress, "Reconnecting to server...", false}},
      {SseConnectionStatus::reconnecting, std::nullopt, {Kind::progress, "Reconnecting to server...", false}},
      {SseConnectionStatus::connecting, "Creating session...", {Kind::progress, "Creating session...", false}},
      {SseConnectionStatus::disconnected, std::nullopt, {Kind::failure, "Disconnected", true}},
      {SseConnectionStatus::disconnected, "Session error", {Kind::failure, "Session error", true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(connectionBannerContentFor(c.status, c.message), c.content) << c.message.value_or("(default)");
  }
  EXPECT_STREQ(ConnectionBannerContent::kReconnectText, "Tap to reconnect");
}

}  // namespace
}  // namespace tessarel

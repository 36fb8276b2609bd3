#include "shared/src/widgets/chat/state/connection_banner_content.h"

#include <gtest/gtest.h>

namespace tessarel::connection_banner_content_test {
namespace {

using BannerKind = ConnectionBannerContent::Kind;

TEST(ConnectionBannerContentTest, EachStreamStatusHasItsStripAndItsDefaultWording) {
  struct Case {
    SseConnectionStatus status;
    std::optional<std::string> message;
    ConnectionBannerContent content;
  };
  const Case cases[] = {
      {SseConnectionStatus::connected, "ignored", {}},
      {SseConnectionStatus::connecting, std::nullopt, {BannerKind::progress, "Reconnecting to server...", false}},
      {SseConnectionStatus::reconnecting, std::nullopt, {BannerKind::progress, "Reconnecting to server...", false}},
      {SseConnectionStatus::connecting, "Creating session...", {BannerKind::progress, "Creating session...", false}},
      {SseConnectionStatus::disconnected, std::nullopt, {BannerKind::failure, "Disconnected", true}},
      {SseConnectionStatus::disconnected, "Session error", {BannerKind::failure, "Session error", true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(connectionBannerContentFor(c.status, c.message), c.content) << c.message.value_or("(default)");
  }
  EXPECT_STREQ(ConnectionBannerContent::kReconnectText, "Tap to reconnect");
}

TEST(ConnectionBannerContentTest, EachSessionPhaseHasItsWording) {
  using P = GoAgentSessionPhase;
  using S = SseConnectionStatus;
  struct Case {
    P phase;
    S status;
    bool workerConnected;
    ConnectionBannerContent content;
  };
  const Case cases[] = {
      {P::workerOffline, S::connected, true, {}},
      {P::sessionError, S::connected, true, {}},
      {P::idle, S::disconnected, false, {BannerKind::failure, "Disconnected", true}},
      {P::ready, S::reconnecting, true, {BannerKind::progress, "Reconnecting to server...", false}},
      {P::creatingSession, S::disconnected, false, {BannerKind::progress, "Creating session...", false}},
      {P::sessionCreated, S::disconnected, false, {BannerKind::progress, "Session created", false}},
      {P::connectingStream, S::connecting, false, {BannerKind::progress, "Connecting session...", false}},
      {P::streamConnected,
       S::connected,
       false,
       {BannerKind::progress, "Session connected, waiting for worker...", false}},
      {P::reconnecting, S::reconnecting, false, {BannerKind::progress, "Reconnecting session...", false}},
      {P::disconnected, S::disconnected, false, {BannerKind::failure, "Session disconnected", true}},
      {P::workerOffline,
       S::connected,
       false,
       {BannerKind::failure, "Worker offline — start the worker to resume this session.", true}},
      {P::sessionError, S::connected, false, {BannerKind::failure, "Session error", true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sessionBannerContentFor(c.phase, c.status, c.workerConnected), c.content) << toString(c.phase);
  }
}

}  // namespace
}  // namespace tessarel::connection_banner_content_test

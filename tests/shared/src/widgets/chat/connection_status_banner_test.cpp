/*
 * Puts the banner in a bare window and feeds it the content worked out from each connection
 * status, checking its visibility, message and reconnect button. One banner goes through the
 * states in turn, so what a former state left behind would show up in the next.
 */
#include "shared/src/widgets/chat/connection_status_banner.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::connection_status_banner_test {
namespace {

class ConnectionStatusBannerTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
  }
};

TEST_F(ConnectionStatusBannerTest, ShowsProgressOrAFailureWithItsReconnectButtonAndHidesWhenConnected) {
  int reconnects = 0;
  Gtk::Window window;
  auto banner = std::make_unique<ConnectionStatusBanner>([&reconnects] { ++reconnects; });
  window.add(*banner);
  window.show_all();
  auto* message = test::findWidgetAs<Gtk::Label>(*banner, "chat_connection_banner_message");
  auto* reconnect = test::findWidgetAs<Gtk::Button>(*banner, "chat_reconnect_button");
  ASSERT_TRUE(message && reconnect);
  // show_all() on the window has already run, so the banner must stay hidden by itself until it is
  // given content.
  EXPECT_FALSE(banner->get_visible());

  banner->setContent(connectionBannerContentFor(SseConnectionStatus::reconnecting, std::nullopt));
  EXPECT_TRUE(banner->get_visible());
  EXPECT_EQ(message->get_text(), "Reconnecting to server...");
  // No button is offered while a reconnect is already under way.
  EXPECT_FALSE(reconnect->get_visible());

  banner->setContent(connectionBannerContentFor(SseConnectionStatus::disconnected, std::nullopt));
  EXPECT_EQ(message->get_text(), "Disconnected");
  ASSERT_TRUE(reconnect->get_visible());
  EXPECT_EQ(reconnect->get_label(), "Tap to reconnect");
  reconnect->clicked();
  EXPECT_EQ(reconnects, 1);

  banner->setContent(connectionBannerContentFor(SseConnectionStatus::connected, std::nullopt));
  EXPECT_FALSE(banner->get_visible());
  // The banner belongs to the unique_ptr, not to the window, so it is taken out before either is
  // destroyed.
  window.remove();
}

}  // namespace
}  // namespace tessarel::connection_status_banner_test
